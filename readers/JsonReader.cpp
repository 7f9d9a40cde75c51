#include "readers/JsonReader.h"

#include <climits>
#include <cstdint>

#include "readers/ElementTree.h"
#include "readers/XmlDocument.h"

namespace readers {
namespace {

constexpr int kMalformed = -2;
constexpr int kUnclosed = -3;

bool IsOpen(const CJsonToken& token) { return token.m_nStart != -1 && token.m_nEnd == -1; }

class Tokenizer {
public:
    Tokenizer(CStringView text, std::vector<CJsonToken>& tokens) : m_text(text), m_tokens(tokens) {}

    int Run() {
        const int n = int(m_text.size());
        bool comment = false;
        for (int pos = 0; pos < n; ++pos) {
            const char16_t c = m_text[pos];
            if (comment) {
                if (c == u'\r' || c == u'\n') comment = false;
                continue;
            }
            switch (c) {
            case u'{':
            case u'[': {
                CJsonToken& token = Take();
                token.m_nType = c == u'{' ? CJsonToken::Object : CJsonToken::Array;
                token.m_nStart = pos;
                m_receiver = int(m_tokens.size()) - 1;
                break;
            }
            case u'}':
            case u']':
                if (!Close(c == u'}' ? CJsonToken::Object : CJsonToken::Array, pos)) return kMalformed;
                break;
            case u'"': {
                int end = pos + 1;
                for (; end < n && m_text[end] != u'"'; ++end) {
                    if (m_text[end] != u'\\' || end + 1 == n) continue;
                    switch (m_text[++end]) {
                    case u'"': case u'/': case u'\\': case u'b':
                    case u'f': case u'n': case u'r': case u't':
                        break;
                    case u'u':
                        // Up to four hexadecimal digits; fewer when the text ends.
                        for (int k = 0; k < 4 && end + 1 < n; ++k)
                            if (platform::HexDigitValue(m_text[++end]) < 0) return kMalformed;
                        break;
                    default:
                        return kMalformed;
                    }
                }
                if (end >= n) return Finish();  // an unfinished string ends the walk
                CJsonToken& token = Take();
                token.m_nType = CJsonToken::String;
                token.m_nStart = pos + 1;
                token.m_nEnd = end;
                pos = end;
                break;
            }
            case u'\t':
            case u'\n':
            case u'\r':
            case u' ':
                break;
            case u':':
                m_receiver = int(m_tokens.size()) - 1;
                break;
            case u',':
                if (m_receiver != -1 && m_tokens[m_receiver].m_nType != CJsonToken::Object &&
                    m_tokens[m_receiver].m_nType != CJsonToken::Array)
                    m_receiver = m_tokens[m_receiver].m_nParent;
                break;
            case u'/':
                comment = true;
                break;
            default: {
                // A primitive runs to white space, ',', ']', '}' or the end;
                // a ':' does not end it.
                int end = pos;
                for (; end < n; ++end) {
                    const char16_t p = m_text[end];
                    if (p == u'\t' || p == u'\n' || p == u'\r' || p == u' ' || p == u',' ||
                        p == u']' || p == u'}')
                        break;
                    if (p < 0x20 || p > 0x7E) return kMalformed;
                }
                CJsonToken& token = Take();
                token.m_nType = CJsonToken::Primitive;
                token.m_nStart = pos;
                token.m_nEnd = end;
                pos = end - 1;  // the terminator is read as the next character
                break;
            }
            }
        }
        return Finish();
    }

private:
    // A fresh token, counted as a child of the receiver.
    CJsonToken& Take() {
        CJsonToken& token = m_tokens.emplace_back();
        m_skip.push_back(m_receiver);
        if (m_receiver != -1) {
            ++m_tokens[m_receiver].m_nCount;
            token.m_nParent = m_receiver;
        }
        return token;
    }

    // A closing bracket closes the nearest open token on the parent chain of
    // the last token, which must be of the bracket's type. When the chain has
    // no open token, its top token must be of that type and a receiver must
    // be set; nothing changes then.
    //
    // Tokens only ever close, so once a stretch of the chain is closed it
    // stays closed: m_skip links each token to a token further up with only
    // closed, parented tokens between them, and every walk shortens the links
    // it took. Closing a million nested brackets is then linear, not
    // quadratic.
    bool Close(int type, int pos) {
        if (m_tokens.empty()) return false;
        const int last = int(m_tokens.size()) - 1;
        int found = last;
        while (!IsOpen(m_tokens[found]) && m_tokens[found].m_nParent != -1) found = m_skip[found];
        for (int t = last; t != found;) {
            const int next = m_skip[t];
            m_skip[t] = found;
            t = next;
        }
        CJsonToken& token = m_tokens[found];
        if (token.m_nType != type) return false;
        if (IsOpen(token)) {
            token.m_nEnd = pos + 1;
            m_receiver = token.m_nParent;
            return true;
        }
        return m_receiver != -1;
    }

    int Finish() const {
        for (const CJsonToken& token : m_tokens)
            if (IsOpen(token)) return kUnclosed;
        return 0;
    }

    CStringView m_text;
    std::vector<CJsonToken>& m_tokens;
    std::vector<int> m_skip;  // parallel to m_tokens; starts as the parent
    int m_receiver = -1;      // the token that receives the next value
};

}  // namespace

int TokenizeJson(CStringView text, std::vector<CJsonToken>& tokens) {
    tokens.clear();
    text = text.substr(0, text.find(u'\0'));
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
bool ConvertJsonTokens(CStringView text, const std::vector<CJsonToken>& tokens, CXmlElement& root) {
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
            if (token.m_nCount == 0 && target) target->m_strValue.assign(textOf(token));
            return 1;
        case CJsonToken::String:
            if (target) (token.m_nCount != 0 ? target->m_strName : target->m_strValue).assign(textOf(token));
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
                    frame.valueTarget = frame.target ? AppendChild(*frame.target) : nullptr;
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
                target = AppendChild(*frame.target);
                const int parent = token.m_nParent;
                target->m_strName = parent != -1 && tokens[parent].m_nType == CJsonToken::String
                                        ? platform::Trim(textOf(tokens[parent]))
                                        : CString(u"unknown");
            }
            ++frame.done;
        }
        consumed = attach(next, target);  // may add a frame: `frame` is not used after this
    }
    return true;
}

}  // namespace readers

int CXmlDocument::ParseJson(CStringView text) {
    // `text` may lie in the tree that is replaced, so the new tree grows
    // beside it and takes the root's place only when the text is read.
    std::vector<CJsonToken> tokens;
    int result = readers::TokenizeJson(text, tokens);
    CXmlElement converted;
    converted.m_strName = u"JSON";
    if (result == 0 && !readers::ConvertJsonTokens(text, tokens, converted)) result = readers::kMalformed;
    Reset();
    if (result != 0) return result;
    m_Root.m_strName = std::move(converted.m_strName);
    m_Root.m_strValue = std::move(converted.m_strValue);
    m_Root.m_Children = std::move(converted.m_Children);
    for (const auto& child : m_Root.m_Children) child->m_pParent = &m_Root;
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
