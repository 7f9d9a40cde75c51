// Expected output written with plain line breaks, compared with CR LF text.
#pragma once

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
