// Storing and loading the element stream (into the element that holds it,
// and into a new one) and reading every link, beside memcpy of the same
// number of stream bytes. Each runs at 1,000, 10,000 and 100,000 items so
// that the growth shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/TesselExtension.h"
#include "platform/Archive.h"

namespace {

CMenuItem MakeItem(int number) {
    CMenuItem item;
    const std::u16string n = platform::ToString(number);
    item.text = u"Item " + n;
    item.textCopy = item.text;
    item.url = u"page" + n + u".html";
    item.icon = u"star";
    item.color = COLORREF(number) & 0xFFFFFF;
    return item;
}

// Top-level items with two children each, two grandchildren per child and
// two great-grandchildren per grandchild: 15 items per top-level entry.
std::unique_ptr<CTesselExtension> MakeElement(int itemCount) {
    auto element = std::make_unique<CTesselExtension>();
    element->items.clear();
    int number = 0;
    while (number < itemCount) {
        CMenuItem& top = element->items.emplace_back(MakeItem(number++));
        for (int a = 0; a < 2 && number < itemCount; ++a) {
            CMenuItem& child = top.children.emplace_back(MakeItem(number++));
            for (int b = 0; b < 2 && number < itemCount; ++b) {
                CMenuItem& grandchild = child.children.emplace_back(MakeItem(number++));
                for (int c = 0; c < 2 && number < itemCount; ++c) grandchild.children.push_back(MakeItem(number++));
            }
        }
    }
    return element;
}

std::string Store(CTesselExtension& element) {
    CArchive ar;
    element.Serialize(ar);
    return ar.Bytes();
}

void BM_Store(benchmark::State& state) {
    const auto element = MakeElement(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        CArchive ar;
        element->Serialize(ar);
        bytes = ar.Bytes().size();
        benchmark::DoNotOptimize(ar.Bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.SetComplexityN(state.range(0));
}

void BM_Load(benchmark::State& state) {
    const auto source = MakeElement(int(state.range(0)));
    const std::string bytes = Store(*source);
    CTesselExtension element;
    for (auto _ : state) {
        CArchive ar(bytes);
        element.Serialize(ar);
        benchmark::DoNotOptimize(element.items.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

// Opening a project: the stream loaded into a new element, whose making and
// end are not timed.
void BM_LoadIntoNewElement(benchmark::State& state) {
    const auto source = MakeElement(int(state.range(0)));
    const std::string bytes = Store(*source);
    for (auto _ : state) {
        state.PauseTiming();
        auto element = std::make_unique<CTesselExtension>();
        state.ResumeTiming();
        CArchive ar(bytes);
        element->Serialize(ar);
        benchmark::DoNotOptimize(element->items.data());
        state.PauseTiming();
        element.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

void BM_GetUrlOfEveryLink(benchmark::State& state) {
    const auto element = MakeElement(int(state.range(0)));
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 0, n = element->GetURLCount(); i < n; ++i) total += element->GetURL(i).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// The peer: copying as many bytes as the stream of that many items holds.
void BM_MemcpyOfStreamBytes(benchmark::State& state) {
    const auto element = MakeElement(int(state.range(0)));
    const std::string bytes = Store(*element);
    std::string target(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

// Fitted to a line, so the RMS says how far each stays from linear growth.
#define PERSISTENCE_SIZES ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)
BENCHMARK(BM_Store) PERSISTENCE_SIZES;
BENCHMARK(BM_Load) PERSISTENCE_SIZES;
BENCHMARK(BM_LoadIntoNewElement) PERSISTENCE_SIZES;
BENCHMARK(BM_GetUrlOfEveryLink) PERSISTENCE_SIZES;
BENCHMARK(BM_MemcpyOfStreamBytes) PERSISTENCE_SIZES;

}  // namespace
