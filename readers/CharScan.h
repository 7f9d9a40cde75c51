// The character scan the readers share: the parsers spend most of their time
// looking for the next character that means something.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace readers {

// The first index in [from, end) that holds one of `Chars`, or `end`. Where
// the processor compares 16-bit lanes in one step, eight characters are
// tested at a time. Otherwise four are: a lane of `four ^ c` is zero where
// `four` holds c, and subtracting one from a zero lane borrows into its top
// bit (lanes above a zero one may show too, so the hit is looked for one by
// one).
template <char16_t... Chars>
size_t FindAny(const char16_t* s, size_t from, size_t end) {
    size_t i = from;
#if defined(__SSE2__)
    using Lanes = short __attribute__((vector_size(16)));
    using Bytes = char __attribute__((vector_size(16)));
    for (; i + 8 <= end; i += 8) {
        Lanes eight;
        std::memcpy(&eight, s + i, sizeof eight);
        const Lanes hits = ((eight == short(Chars)) | ...);  // all ones in a hit's lane
        if (const int mask = __builtin_ia32_pmovmskb128(Bytes(hits))) return i + size_t(std::countr_zero(unsigned(mask))) / 2;
    }
#endif
    constexpr uint64_t kOnes = 0x0001000100010001u, kHigh = 0x8000800080008000u;
    const auto zeroLanes = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    for (; i + 4 <= end; i += 4) {
        uint64_t four;
        std::memcpy(&four, s + i, sizeof four);
        if ((zeroLanes(four ^ (kOnes * Chars)) | ...)) break;
    }
    while (i < end && ((s[i] != Chars) && ...)) ++i;
    return i;
}

}  // namespace readers
