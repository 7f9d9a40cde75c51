// Menu items built in one expression: the text, the link and the children by
// position, any other field by name, the rest at their defaults.
//
//   Item(u"A", u"a", {Item(u"A1", u"a1"), Item(u"A2").Icon(u"home")})
#pragma once

#include <utility>
#include <vector>

#include "core/MenuItem.h"
#include "platform/String.h"

namespace support {

// Adds nothing to the item, so it goes into item lists as a plain CMenuItem.
struct Item : CMenuItem {
    explicit Item(CStringView text, CStringView url = u"", std::vector<CMenuItem> children = {}) {
        this->text = text;
        this->url = url;
        this->children = std::move(children);
    }
    Item Target(CStringView value) && { target = value; return std::move(*this); }
    Item Icon(CStringView value) && { icon = value; return std::move(*this); }
    Item TextCopy(CStringView value) && { textCopy = value; return std::move(*this); }
    Item Color(COLORREF value) && { color = value; return std::move(*this); }
};

}  // namespace support
