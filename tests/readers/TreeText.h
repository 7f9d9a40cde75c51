// A compact text form of an element tree for comparing whole trees in tests:
// name, then {attr=value,...}, then ="value", then (child child ...).
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/String.h"
#include "readers/XmlElement.h"
#include "tests/support/TempFolder.h"

inline std::string TreeText(const CXmlElement& e) {
    std::string s = platform::ToUtf8(e.m_strName);
    if (!e.m_Attributes.empty()) {
        s += '{';
        for (const auto& [name, value] : e.m_Attributes)
            s += platform::ToUtf8(name) + '=' + platform::ToUtf8(value) + ',';
        s.back() = '}';
    }
    if (!e.m_strValue.empty()) s += "=\"" + platform::ToUtf8(e.m_strValue) + '"';
    if (!e.m_Children.empty()) {
        s += '(';
        for (const auto& child : e.m_Children) s += TreeText(*child) + ' ';
        s.back() = ')';
    }
    return s;
}

// `piece` `times` times over, for the deep-nesting cases.
inline std::u16string Repeat(std::u16string_view piece, size_t times) {
    std::u16string s;
    s.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// Levels below `e` along the first children (a chain's depth).
inline size_t ChainDepth(const CXmlElement& e) {
    size_t depth = 0;
    for (const CXmlElement* p = &e; !p->m_Children.empty(); p = p->m_Children.front().get()) ++depth;
    return depth;
}

// Writes `bytes` to a file in a temporary folder of this run; returns its path.
inline CString WriteTempFile(const std::string& name, const std::string& bytes) {
    static const support::TempFolder folder;
    const CString path = platform::FromUtf8(folder / name);
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
    return path;
}
