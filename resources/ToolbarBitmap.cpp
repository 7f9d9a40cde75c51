#include "resources/ToolbarBitmap.h"

// A bar of three cells in the default greys, the middle one stretched under
// the pointer, each with a white glyph above a label line.
//   . background   k border   a b c cell greys   w white
const char* const ToolbarBitmapRows[ToolbarBitmapSize] = {
    "................",
    "................",
    "................",
    "kkkkkkkkkkkkkkkk",
    "kaaakbbbbbbbkcck",
    "kawakbbbwbbbkcwk",
    "kwwwkbbwwwbbkwwk",
    "kawakbwwwwwbkcwk",
    "kaaakbbwwwbbkcck",
    "kaaakbbbwbbbkcck",
    "kaaakbbbbbbbkcck",
    "kwwakbwwwwwbkwck",
    "kaaakbbbbbbbkcck",
    "kkkkkkkkkkkkkkkk",
    ".....k.....k....",
    "................",
};

uint32_t ToolbarBitmapColour(char letter) {
    switch (letter) {
        case 'k': return 0x212121;
        case 'a': return 0xC0C0C0;
        case 'b': return 0x808080;
        case 'c': return 0x383838;
        case 'w': return 0xFFFFFF;
        default: return 0xF0F0F0;
    }
}
