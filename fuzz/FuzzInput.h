// What the fuzz targets share: the input as text in its two forms, an input
// cut into parts, and a walk of an element tree that reads every element as
// a consumer does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/String.h"
#include "readers/XmlDocument.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes as UTF-16 code units, low byte first; an odd last byte is left
// out.
inline CString Utf16(std::string_view bytes) {
    CString text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return text;
}

// The separator between the parts of an input that carries several files
// or values; tools/make-fuzz-seeds.sh writes the same.
inline constexpr std::string_view kPartSeparator = "\n--part--\n";

// The input cut at each separator into at most `count` parts (the last
// takes the rest), padded with empty parts to `count`.
inline std::vector<std::string_view> SplitParts(std::string_view input, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const size_t cut = input.find(kPartSeparator);
        if (cut == std::string_view::npos) break;
        parts.push_back(input.substr(0, cut));
        input.remove_prefix(cut + kPartSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

// Where a target keeps the files it hands the code: in memory when the
// system offers it, as the disk's latency would dominate every run.
inline std::filesystem::path ScratchParent() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                            : std::filesystem::temp_directory_path();
}

// Replaces a file of the target's own scratch folder: a plain write, as
// nothing else reads the folder while it is written.
inline void WriteScratchFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file.flush()) std::abort();
}

// A broken promise of the code under test: aborts, so the fuzzer keeps the
// input as a crash.
inline void Check(bool holds) {
    if (!holds) std::abort();
}

// Every element of the document, depth first through the consumers' cursor
// calls, with its name, attributes and decoded value, in one text; an
// explicit stack instead of recursion, as deep input demands.
inline CString WalkTree(CXmlDocument& doc) {
    CString text;
    const auto describe = [&](const CXmlElement& element, size_t depth) {
        text += platform::ToString(int64_t(depth)) + u"<" + element.m_strName + u" " + element.m_strAttributes;
        for (const auto& [name, value] : element.m_Attributes) text += u" " + name + u"=" + value;
        text += u">" + element.GetValue() + u"\n";
    };
    describe(doc.m_Root, 0);
    std::vector<CXmlElement*> open{&doc.m_Root};
    for (CXmlElement* child = doc.GetFirstChild(&doc.m_Root);;) {
        if (child != nullptr) {
            describe(*child, open.size());
            open.push_back(child);
            child = doc.GetFirstChild(child);
            continue;
        }
        open.pop_back();
        if (open.empty()) break;
        child = doc.GetNextChild(open.back());
    }
    return text;
}

}  // namespace fuzz
