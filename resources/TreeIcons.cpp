/*
 * Turns icons drawn as rows of letters into 32-bit pixels. Each picture is a square grid of
 * palette letters, and a table pairs it with a resource number; its row count serves as its size.
 * The build checks the row lengths and letters of each picture in that table, so the loader can
 * walk one without testing it again. A caller takes a size from TreeIconSize and passes it with a
 * resource number to LoadTreeIcon, which needs an exact match on both and then looks up the colour
 * of each letter. The data is constant, so the two calls keep no state between them.
 */
#include "resources/TreeIcons.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace {

// The colours of the palette letters, 0xRRGGBB, all opaque; '.' is outside
// the mask.
struct Ink {
    char letter;
    uint32_t rgb;
};
// FindInk returns the first match, so a letter listed twice would keep its earlier colour. Case
// counts: 'b' and 'B' are two inks. The top byte of each value stays zero, because LoadTreeIcon
// puts the alpha there.
constexpr Ink kPalette[] = {
    {'k', 0x34404C},  // window frame, slate
    {'b', 0x2F6FBF},  // title bar
    {'B', 0x6FA3E3},  // title bar, lit edge
    {'w', 0xFFFFFF},  // white
    {'m', 0xC9D1DA},  // menu cell
    {'n', 0x9AA6B2},  // menu cell label
    {'a', 0xF2A23A},  // the menu cell under the pointer, widened
    {'A', 0xFBCB7E},  // its lit edge
    {'g', 0x6B7785},  // sheet outline
    {'f', 0xD5DDE6},  // turned-down corner
    {'l', 0xA7B2BE},  // a line of text
    {'u', 0x3D7FD0},  // a link
    {'o', 0xB07A1E},  // folder outline
    {'d', 0xE0A93A},  // folder back, shade
    {'y', 0xF6C952},  // folder front
    {'Y', 0xFCE49A},  // folder front, lit edge
};
// Must stay out of kPalette: LoadTreeIcon makes a letter opaque as soon as it finds an ink for it,
// so an entry for '.' would fill the background.
constexpr char kClear = '.';

// Searches the palette in order and returns a pointer into it, or null for kClear and for an
// unknown letter. It is constexpr because IsWellDrawn runs it during the build; LoadTreeIcon runs
// it again for each pixel.
constexpr const Ink* FindInk(char letter) {
    for (const Ink& ink : kPalette)
        if (ink.letter == letter) return &ink;
    return nullptr;
}

// The root: a browser window whose menu bar has three cells, the middle one
// widened under the pointer, above a page of text.
constexpr std::array<std::string_view, 16> kRoot16 = {
    "................",
    "kkkkkkkkkkkkkkkk",
    "kBBBBBBBBBBBBBBk",
    "kbbbbbbbbbbbbbbk",
    "kkkkkkkkkkkkkkkk",
    "kwwwkAAAAAAkwwwk",
    "kmmmkaaaaaakmmmk",
    "kmmmkaaaaaakmmmk",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwwlllllllllwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwllllllwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
};

// Redrawn rather than scaled from the 16-pixel picture: there is room here for three marks in the
// title bar and a label in each menu cell. The middle cell is 10 letters wide between neighbours
// of 5, the same two to one as the 6 and 3 of the small one.
constexpr std::array<std::string_view, 24> kRoot24 = {
    "........................",
    "........................",
    "kkkkkkkkkkkkkkkkkkkkkkkk",
    "kBBBBBBBBBBBBBBBBBBBBBBk",
    "kbbbbbbbbbbbbbbwbbwbbwbk",
    "kbbbbbbbbbbbbbbbbbbbbbbk",
    "kkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwkAAAAAAAAAAkwwwwwk",
    "kmmmmmkaaaaaaaaaakmmmmmk",
    "kmnnnmkawwwwwwwwakmnnnmk",
    "kmmmmmkaaaaaaaaaakmmmmmk",
    "kkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwllllllllllllwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwlllllllllwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkkkkkkkkkk",
    "........................",
    "........................",
};

// The cells are 7, 14 and 7 letters wide; with the four 'k' dividers that makes 32. A change to
// one cell has to be taken back from another, in each row of the bar.
constexpr std::array<std::string_view, 32> kRoot32 = {
    "................................",
    "................................",
    "................................",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBk",
    "kbbbbbbbbbbbbbbbbbbbwwbbwwbbwwbk",
    "kbbbbbbbbbbbbbbbbbbbwwbbwwbbwwbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwwwkAAAAAAAAAAAAAAkwwwwwwwk",
    "kmmmmmmmkaaaaaaaaaaaaaakmmmmmmmk",
    "kmmmmmmmkaaaaaaaaaaaaaakmmmmmmmk",
    "kmmnnnmmkaawwwwwwwwwwaakmmnnnmmk",
    "kmmmmmmmkaaaaaaaaaaaaaakmmmmmmmk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwlllllllllllllllllwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwlllllllllllllwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwlllllllllllllllwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
    "................................",
    "................................",
};

// A menu item or a page: a sheet with a turned-down corner, a link above
// its lines of text.
constexpr std::array<std::string_view, 16> kPage16 = {
    "..ggggggggg.....",
    "..gwwwwwwgfg....",
    "..gwwwwwwgffg...",
    "..gwwwwwwgfffg..",
    "..gwwwwwwggggg..",
    "..gwuuuuuuuwwg..",
    "..gwwwwwwwwwwg..",
    "..gwllllllllwg..",
    "..gwwwwwwwwwwg..",
    "..gwllllllllwg..",
    "..gwwwwwwwwwwg..",
    "..gwllllllwwwg..",
    "..gwwwwwwwwwwg..",
    "..gwwwwwwwwwwg..",
    "..gwwwwwwwwwwg..",
    "..gggggggggggg..",
};

// The folded corner gains one 'f' per row, from one to five, and a row of 'g' closes it. The sheet
// is 18 letters wide with three clear columns on either side.
constexpr std::array<std::string_view, 24> kPage24 = {
    "...ggggggggggggg........",
    "...gwwwwwwwwwwgfg.......",
    "...gwwwwwwwwwwgffg......",
    "...gwwwwwwwwwwgfffg.....",
    "...gwwwwwwwwwwgffffg....",
    "...gwwwwwwwwwwgfffffg...",
    "...gwwwwwwwwwwggggggg...",
    "...gwwuuuuuuuuuuwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwllllllllllllwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwllllllllllllwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwllllllllllllwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwllllllllwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gwwwwwwwwwwwwwwwwg...",
    "...gggggggggggggggggg...",
};

// Here the fold grows to seven 'f', and a clear row is left above and below the sheet, which the
// two smaller drawings do without.
constexpr std::array<std::string_view, 32> kPage32 = {
    "................................",
    "....ggggggggggggggggg...........",
    "....gwwwwwwwwwwwwwwgfg..........",
    "....gwwwwwwwwwwwwwwgffg.........",
    "....gwwwwwwwwwwwwwwgfffg........",
    "....gwwwwwwwwwwwwwwgffffg.......",
    "....gwwwwwwwwwwwwwwgfffffg......",
    "....gwwwwwwwwwwwwwwgffffffg.....",
    "....gwwwwwwwwwwwwwwgfffffffg....",
    "....gwwwwwwwwwwwwwwggggggggg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwuuuuuuuuuuuuwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwllllllllllllllllwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwllllllllllllllllwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwllllllllllllllllwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwllllllllllllllllwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwlllllllllwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gwwwwwwwwwwwwwwwwwwwwwwg....",
    "....gggggggggggggggggggggggg....",
    "................................",
};

// A folder of the site: a manila folder with its tab.
constexpr std::array<std::string_view, 16> kFolder16 = {
    "................",
    "................",
    ".oooooo.........",
    "oddddddooooooooo",
    "oddddddddddddddo",
    "oooooooooooooooo",
    "oYYYYYYYYYYYYYYo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oooooooooooooooo",
    "................",
};

// Unlike the 16-pixel folder, the front ends in a row of the shade 'd' above the bottom outline.
constexpr std::array<std::string_view, 24> kFolder24 = {
    "........................",
    "........................",
    "........................",
    ".ooooooooo..............",
    "odddddddddoooooooooooooo",
    "oddddddddddddddddddddddo",
    "oddddddddddddddddddddddo",
    "oooooooooooooooooooooooo",
    "oYYYYYYYYYYYYYYYYYYYYYYo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyo",
    "oddddddddddddddddddddddo",
    "oooooooooooooooooooooooo",
    "........................",
    "........................",
};

// The rows count towards the size even when they are clear: the four at the top and three at the
// bottom keep this picture square, and without them it would fail the check below.
constexpr std::array<std::string_view, 32> kFolder32 = {
    "................................",
    "................................",
    "................................",
    "................................",
    ".oooooooooooo...................",
    "oddddddddddddooooooooooooooooooo",
    "oddddddddddddddddddddddddddddddo",
    "oddddddddddddddddddddddddddddddo",
    "oddddddddddddddddddddddddddddddo",
    "oooooooooooooooooooooooooooooooo",
    "oYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyo",
    "oddddddddddddddddddddddddddddddo",
    "oooooooooooooooooooooooooooooooo",
    "................................",
    "................................",
    "................................",
};
// One drawing of one resource. The span does not own its rows; it stays valid because it points at
// the constant arrays above, which last as long as the program.
struct Picture {
    int resource;
    std::span<const std::string_view> rows;  // square: as many rows as letters in each
};
// Resource and row count together are the key, so each resource appears once per size. A new size
// needs a picture here for each resource; the build check looks only at the entries present and
// does not notice an absent one.
constexpr Picture kPictures[] = {
    {kRootIconResource, kRoot16},   {kRootIconResource, kRoot24},   {kRootIconResource, kRoot32},
    {kPageIconResource, kPage16},   {kPageIconResource, kPage24},   {kPageIconResource, kPage32},
    {kFolderIconResource, kFolder16}, {kFolderIconResource, kFolder24}, {kFolderIconResource, kFolder32},
};

// A drawing mistake (a short row, a letter without a colour) fails the
// build rather than showing up as a stray pixel.
constexpr bool IsWellDrawn(const Picture& picture) {
    // Each row must have as many letters as there are rows. A row left out of an array of 24
    // leaves an empty string_view at its end, whose length 0 is not 24, so that mistake is caught
    // here too.
    return std::all_of(picture.rows.begin(), picture.rows.end(), [&](std::string_view row) {
        return row.size() == picture.rows.size() &&
               std::all_of(row.begin(), row.end(), [](char c) { return c == kClear || FindInk(c) != nullptr; });
    });
}
// Covers only the pictures listed in kPictures; an array that is not entered there goes unchecked.
static_assert(std::all_of(std::begin(kPictures), std::end(kPictures), IsWellDrawn));

}  // namespace

// Only 96 is compared for equality, so 72 and 97 both give 24, as does 144, while 192 gives 32.
// Each result is a size in which all three resources are drawn, so LoadTreeIcon finds a match for
// it.
int TreeIconSize(int dpi) {
    if (dpi == 96) return 16;
    return dpi < 192 ? 24 : 32;
}

// Copies the picture into a new image, row by row from the top and left to right. Nothing is
// scaled: a size of 20 finds no picture, even though 16 and 24 exist.
IconImage LoadTreeIcon(int resource, int size) {
    const auto picture = std::find_if(std::begin(kPictures), std::end(kPictures), [&](const Picture& p) {
        return p.resource == resource && int(p.rows.size()) == size;
    });
    // Leaving here also means that size is known to be 16, 24 or 32 further down, so a negative
    // argument never reaches the size_t conversions.
    if (picture == std::end(kPictures)) return {};
    IconImage icon{size, size, {}};
    icon.pixels.reserve(size_t(size) * size_t(size));
    for (std::string_view row : picture->rows)
        for (char letter : row) {
            const Ink* ink = FindInk(letter);
            // 'k' becomes 0xFF34404C, fully opaque. A clear letter has no ink and becomes 0, with
            // both alpha and colour zero.
            icon.pixels.push_back(ink != nullptr ? 0xFF000000 | ink->rgb : 0);
        }
    return icon;
}
