// The JSON side of the readers: a tokenizer that records the kind, extent and
// nesting of every value in a flat array, and the conversion of those tokens
// into the element tree below a root named "JSON".
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/String.h"

class CXmlElement;

// One value of the text, by indices into it; it holds no text of its own.
class CJsonToken : public CObject {
public:
    enum Type { Unset = 0, Object = 1, Array = 2, String = 3, Primitive = 4 };

    int m_nType = Unset;
    // First character: the '{' or '[', the one after a string's opening
    // quote, or a primitive's first; -1 while unset.
    int m_nStart = -1;
    // One past the '}' or ']', a string's closing quote, or the character
    // that ended a primitive; -1 while an object or array is open.
    int m_nEnd = -1;
    // Direct children: an object's member keys, an array's items, and 1 for
    // a key that has received its value.
    int m_nCount = 0;
    // The enclosing token (the object for a key, the key for a member value,
    // the array for an item); -1 at top level.
    int m_nParent = -1;
};

namespace readers {

// Tokenizes `text` up to its first zero character into `tokens`. Returns 0,
// -2 when the text is malformed (or too long for the token indices), or -3
// when an object or array is not closed.
int TokenizeJson(CStringView text, std::vector<CJsonToken>& tokens);

class ElementRecycler;

// Attaches token 0 and what it holds to `root`, taking the elements it adds
// from `elements`. False when a member or item would lie past the last token
// (a key without a value, for example).
bool ConvertJsonTokens(CStringView text, const std::vector<CJsonToken>& tokens, CXmlElement& root,
                       ElementRecycler& elements);

}  // namespace readers
