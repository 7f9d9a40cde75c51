// Expected output written with plain line breaks, compared with CR LF text.
#pragma once

#include "core/MenuItem.h"
#include "platform/String.h"

// The text with every "\n" turned into "\r\n".
inline CString Lines(CStringView text) {
    CString out;
    for (char16_t c : text) {
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

// An item of the bar with the fields the page output reads.
inline CMenuItem Item(CStringView text, CStringView icon = u"", CStringView url = u"", CStringView target = u"") {
    CMenuItem item;
    item.text = text;
    item.icon = icon;
    item.url = url;
    item.target = target;
    return item;
}
