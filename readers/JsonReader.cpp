#include "readers/JsonReader.h"

#include <array>
#include <climits>
#include <cstdint>

#include "readers/CharScan.h"
#include "readers/ElementTree.h"
#include "readers/XmlDocument.h"

namespace readers {
namespace {

constexpr int kMalformed = -2;
constexpr int kUnclosed = -3;

// How a character stands in a primitive.
enum class InPrimitive : uint8_t { Part, End, Bad };

constexpr std::array<InPrimitive, 128> kInPrimitive = [] {
    std::array<InPrimitive, 128> table{};
    for (char16_t c = 0; c < 0x20; ++c) table[c] = InPrimitive::Bad;
    table[0x7F] = InPrimitive::Bad;
    for (const char16_t c : CStringView(u"\t\n\r ,]}")) table[c] = InPrimitive::End;
    table[0] = InPrimitive::End;  // the end of the text
    return table;
}();

// Sets `s` to `text`, which lies outside it. Clearing and appending keeps
// the storage of a refilled element's string and skips the overlap checks
// of assign.
void Refill(CString& s, CStringView text) {
    s.clear();
    s.append(text);
}

class Tokenizer {
public:
    Tokenizer(CStringView text, std::vector<CJsonToken>& tokens)
        : m_s(text.data()), m_n(int(text.size())), m_tokens(tokens) {}

    // Each character either starts a token, taken at the end of the loop,
    // or is handled on the spot. The text ends at its first zero character,
    // which every scan stops at, so that the text is read only once.
    int Run() {
        int pos = 0;
        while (pos < m_n) {
            const char16_t c = m_s[pos];
            int type, start, end;
            switch (c) {
            case u'\0':
                return Finish();
            case u'{':
            case u'[':
                type = c == u'{' ? CJsonToken::Object : CJsonToken::Array;
                start = pos++;
                end = -1;
                break;
            case u'}':
            case u']':
                if (!Close(c == u'}' ? CJsonToken::Object : CJsonToken::Array, pos)) return kMalformed;
                ++pos;
                continue;
            case u'"':
                type = CJsonToken::String;
                start = pos + 1;
                end = StringEnd(start);
                if (end < 0) return kMalformed;
                if (end == m_n) return Finish();  // an unfinished string ends the walk
                pos = end + 1;
                break;
            case u'\t':
            case u'\n':
            case u'\r':
            case u' ':
                ++pos;
                continue;
            case u':':
                Receive(int(m_tokens.size()) - 1, m_lastTop);
                ++pos;
                continue;
            case u',':
                if (m_receiver != -1 && m_tokens[m_receiver].m_nType != CJsonToken::Object &&
                    m_tokens[m_receiver].m_nType != CJsonToken::Array)
                    m_receiver = m_tokens[m_receiver].m_nParent;
                ++pos;
                continue;
            case u'/':
                // The comment runs to the end of the line; the line break is
                // white space.
                pos = int(FindAny<u'\r', u'\n', u'\0'>(m_s, pos, m_n));
                continue;
            default:
                // A primitive runs to white space, ',', ']', '}' or the end;
                // a ':' does not end it. Its terminator is read as the next
                // character.
                type = CJsonToken::Primitive;
                start = pos;
                for (end = pos; end < m_n; ++end) {
                    const char16_t p = m_s[end];
                    const InPrimitive kind = p < kInPrimitive.size() ? kInPrimitive[p] : InPrimitive::Bad;
                    if (kind == InPrimitive::End) break;
                    if (kind == InPrimitive::Bad) return kMalformed;
                }
                pos = end;
                break;
            }
            Take(type, start, end);
            if (end == -1) {  // an object or array receives what follows
                m_openTokens.push_back(int(m_tokens.size()) - 1);
                Receive(m_openTokens.back(), m_lastTop);
            }
        }
        return Finish();
    }

private:
    // The index of the quote that closes the string whose first character
    // is at `pos`; m_n when the text ends first, -1 after a bad escape.
    int StringEnd(int pos) const {
        for (;;) {
            pos = int(FindAny<u'"', u'\\', u'\0'>(m_s, size_t(pos), size_t(m_n)));
            if (AtEnd(pos)) return m_n;
            if (m_s[pos] == u'"') return pos;
            if (AtEnd(++pos)) return m_n;  // a backslash at the very end
            switch (m_s[pos++]) {
            case u'"': case u'/': case u'\\': case u'b':
            case u'f': case u'n': case u'r': case u't':
                break;
            case u'u':
                // Up to four hexadecimal digits; fewer when the text ends.
                for (int k = 0; k < 4 && !AtEnd(pos); ++k, ++pos)
                    if (platform::HexDigitValue(m_s[pos]) < 0) return -1;
                break;
            default:
                return -1;
            }
        }
    }

    bool AtEnd(int pos) const { return pos == m_n || m_s[pos] == u'\0'; }

    // A fresh token, counted as a child of the receiver.
    void Take(int type, int start, int end) {
        CJsonToken& token = m_tokens.emplace_back();
        token.m_nType = type;
        token.m_nStart = start;
        token.m_nEnd = end;
        token.m_nParent = m_receiver;
        m_lastTop = m_receiver == -1 ? int(m_tokens.size()) - 1 : m_receiverTop;
        if (m_receiver != -1) ++m_tokens[m_receiver].m_nCount;
    }

    // A closing bracket closes the nearest open token on the parent chain of
    // the last token, which must be of the bracket's type. When the chain has
    // no open token, its top token must be of that type and a receiver must
    // be set; nothing changes then.
    //
    // That nearest open token is the one opened last: every token takes the
    // receiver as its parent, and the receiver only ever moves to a new
    // object or array, to the parent of the one closed, to the last token or
    // up its own chain. So the open tokens lie on the last token's chain in
    // the order they were opened, and a stack of them answers at once where
    // a walk up a million nested levels would take a million steps.
    bool Close(int type, int pos) {
        if (m_tokens.empty()) return false;
        if (m_openTokens.empty()) return m_tokens[m_lastTop].m_nType == type && m_receiver != -1;
        CJsonToken& token = m_tokens[m_openTokens.back()];
        if (token.m_nType != type) return false;
        token.m_nEnd = pos + 1;
        m_openTokens.pop_back();
        Receive(token.m_nParent, m_lastTop);  // the closed token's chain is the last token's
        return true;
    }

    void Receive(int receiver, int top) {
        m_receiver = receiver;
        m_receiverTop = top;
    }

    int Finish() const { return m_openTokens.empty() ? 0 : kUnclosed; }

    const char16_t* m_s;
    int m_n;
    std::vector<CJsonToken>& m_tokens;
    std::vector<int> m_openTokens;  // objects and arrays not closed yet, innermost last
    int m_receiver = -1;            // the token that receives the next value
    // The tops of the parent chains of the receiver and of the last token.
    int m_receiverTop = -1;
    int m_lastTop = -1;
};

}  // namespace

int TokenizeJson(CStringView text, std::vector<CJsonToken>& tokens) {
    tokens.clear();
    // The walk stops at the first zero itself; a text too long for the token
    // indices is cut there first.
    if (text.size() > size_t(INT_MAX)) text = text.substr(0, FindAny<u'\0'>(text.data(), 0, text.size()));
    if (text.size() > size_t(INT_MAX)) return kMalformed;
    return Tokenizer(text, tokens).Run();
}

// Token i attached to an element: a primitive without children gives the
// element its value; a string gives its name when it is a key that received
// a value, else its value. An object appends one child per member, named by
// the key and holding the value, except that a member whose value is an
// array puts the array's items directly under the element, each named after
// the key. An array appends one child per item, named "unknown" unless the
// array is a member's value. Attached to no element, a value still consumes
// its tokens. Each value reports how many tokens it consumed; the next member
// or item is the token after them.
//
// Nesting is input, so the walk keeps its own stack of open objects and
// arrays instead of recursing once per level.
bool ConvertJsonTokens(CStringView text, const std::vector<CJsonToken>& tokens, CXmlElement& root,
                       ElementRecycler& elements) {
    const size_t count = tokens.size();
    if (count == 0) return true;
    const auto textOf = [&](const CJsonToken& token) {
        return text.substr(size_t(token.m_nStart), size_t(token.m_nEnd - token.m_nStart));
    };

    struct Frame {
        size_t token;               // the object or array
        CXmlElement* target;        // where its members or items go; may be null
        size_t consumed = 0;        // tokens consumed by its members or items so far
        int done = 0;               // members or items finished
        bool awaitingValue = false; // an object's key is attached, its value is next
        CXmlElement* valueTarget = nullptr;
    };
    std::vector<Frame> frames;

    // Attaches a scalar at once and returns its consumption; an object or
    // array becomes a frame and reports when it is done.
    constexpr size_t kPending = SIZE_MAX;
    const auto attach = [&](size_t index, CXmlElement* target) -> size_t {
        const CJsonToken& token = tokens[index];
        switch (token.m_nType) {
        case CJsonToken::Primitive:
            if (token.m_nCount == 0 && target) Refill(target->m_strValue, textOf(token));
            return 1;
        case CJsonToken::String:
            if (target) Refill(token.m_nCount != 0 ? target->m_strName : target->m_strValue, textOf(token));
            return 1;
        case CJsonToken::Object:
        case CJsonToken::Array:
            frames.push_back({index, target});
            return kPending;
        default:
            return 0;
        }
    };

    size_t consumed = attach(0, &root);
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const CJsonToken& token = tokens[frame.token];
        if (consumed != kPending) frame.consumed += consumed;
        const size_t next = frame.token + 1 + frame.consumed;
        CXmlElement* target = nullptr;
        if (!frame.awaitingValue && frame.done == token.m_nCount) {
            consumed = frame.consumed + 1;
            frames.pop_back();
            continue;
        }
        if (token.m_nType == CJsonToken::Object) {
            if (!frame.awaitingValue) {
                // The key; the token after it tells whether the value is an array.
                if (next + 1 >= count) return false;
                if (tokens[next + 1].m_nType == CJsonToken::Array) {
                    frame.valueTarget = frame.target;
                } else {
                    frame.valueTarget = frame.target ? AppendChild(*frame.target, elements.Take()) : nullptr;
                    target = frame.valueTarget;
                }
                frame.awaitingValue = true;
            } else {
                if (next >= count) return false;
                target = frame.valueTarget;
                frame.awaitingValue = false;
                ++frame.done;
            }
        } else {
            if (next >= count) return false;
            if (frame.target) {
                target = AppendChild(*frame.target, elements.Take());
                const int parent = token.m_nParent;
                Refill(target->m_strName, parent != -1 && tokens[parent].m_nType == CJsonToken::String
                                              ? platform::TrimmedView(textOf(tokens[parent]))
                                              : CStringView(u"unknown"));
            }
            ++frame.done;
        }
        consumed = attach(next, target);  // may add a frame: `frame` is not used after this
    }
    return true;
}

}  // namespace readers

int CXmlDocument::ParseJson(CStringView text) {
    std::vector<CJsonToken> tokens;
    int result = readers::TokenizeJson(text, tokens);
    // The new tree refills the elements of the one it replaces, and `text`
    // may lie in that tree.
    const CString copy(result == 0 ? text : CStringView());
    readers::ElementRecycler recycler(m_Root, m_elements);
    Reset();
    if (result != 0) return result;
    m_Root.m_strName = u"JSON";
    if (!readers::ConvertJsonTokens(copy, tokens, m_Root, recycler)) {
        Reset();
        return readers::kMalformed;
    }
    return 0;
}

int CXmlDocument::LoadJson(const CString& path, size_t maxBytes) {
    const std::optional<CString> text = ReadText(path, maxBytes);
    if (!text) {
        Reset();  // an error always leaves the tree empty
        return readers::kMalformed;
    }
    return ParseJson(*text);
}
