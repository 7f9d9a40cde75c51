/*
 * Lays out a grid of named colours with an optional box above and another below, tracks a hot cell
 * by mouse and keyboard, and reports to the picker by messages. The constructor creates, places
 * and shows the window. Each change of the hot cell then updates currentColor and sends
 * PICKER_SELCHANGE, and Close sends one end message and destroys the window. Cells are plain
 * indexes into the colour table, with the named values DEFAULT_CELL, MORE_COLORS_CELL and NO_CELL
 * beside them. The object must be on the heap, as it deletes itself when its window is gone.
 */
#include "controls/ColorPopup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "controls/DpiScale.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

namespace {

// 0xRRGGBB, as colours are written on the web.
constexpr COLORREF Web(uint32_t rgb) { return RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// One grid row per line. Fuchsia and Aqua are one step off the web's
// #FF00FF and #00FFFF, which Magenta and Cyan hold, so that each of the four
// is found in its own cell; Dark Slate Gray is #4F4F4F, not #2F4F4F.
constexpr std::array<CColorPopup::NamedColor, CColorPopup::colorCount> kColors{{
    {u"Black", Web(0x000000)}, {u"Midnight Blue", Web(0x191970)}, {u"Indigo", Web(0x4B0082)},
    {u"Purple", Web(0x800080)}, {u"Maroon", Web(0x800000)}, {u"Brown", Web(0xA52A2A)},
    {u"Rosy Brown", Web(0xBC8F8F)}, {u"Dark Khaki", Web(0xBDB76B)}, {u"Sea Green", Web(0x2E8B57)},
    {u"Dark Green", Web(0x006400)}, {u"Slate Gray", Web(0x708090)}, {u"Dark Cyan", Web(0x008B8B)},
    {u"Deep Pink", Web(0xFF1493)}, {u"Medium Violet Red", Web(0xC71585)},

    {u"Dark Slate Gray", Web(0x4F4F4F)}, {u"Navy", Web(0x000080)}, {u"Dark Slate Blue", Web(0x483D8B)},
    {u"Dark Magenta", Web(0x8B008B)}, {u"Dark Red", Web(0x8B0000)}, {u"Firebrick", Web(0xB22222)},
    {u"Burly Wood", Web(0xDEB887)}, {u"Khaki", Web(0xF0E68C)}, {u"Medium Sea Green", Web(0x3CB371)},
    {u"Teal", Web(0x008080)}, {u"Light Slate Gray", Web(0x778899)}, {u"Light Sea Green", Web(0x20B2AA)},
    {u"Hot Pink", Web(0xFF69B4)}, {u"Pale Violet Red", Web(0xDB7093)},

    {u"Dim Gray", Web(0x696969)}, {u"Dark Blue", Web(0x00008B)}, {u"Slate Blue", Web(0x6A5ACD)},
    {u"Blue Violet", Web(0x8A2BE2)}, {u"Saddle Brown", Web(0x8B4513)}, {u"Indian Red", Web(0xCD5C5C)},
    {u"Wheat", Web(0xF5DEB3)}, {u"Pale Goldenrod", Web(0xEEE8AA)}, {u"Lime Green", Web(0x32CD32)},
    {u"Dark Olive Green", Web(0x556B2F)}, {u"Cadet Blue", Web(0x5F9EA0)}, {u"Dark Turquoise", Web(0x00CED1)},
    {u"Fuchsia", Web(0xFE00FE)}, {u"Light Coral", Web(0xF08080)},

    {u"Gray", Web(0x808080)}, {u"Medium Blue", Web(0x0000CD)}, {u"Medium Slate Blue", Web(0x7B68EE)},
    {u"Dark Violet", Web(0x9400D3)}, {u"Sienna", Web(0xA0522D)}, {u"Crimson", Web(0xDC143C)},
    {u"Navajo White", Web(0xFFDEAD)}, {u"Light Yellow", Web(0xFFFFE0)}, {u"Light Green", Web(0x90EE90)},
    {u"Olive", Web(0x808000)}, {u"Steel Blue", Web(0x4682B4)}, {u"Medium Aquamarine", Web(0x66CDAA)},
    {u"Magenta", Web(0xFF00FF)}, {u"Dark Salmon", Web(0xE9967A)},

    {u"Dark Gray", Web(0xA9A9A9)}, {u"Blue", Web(0x0000FF)}, {u"Medium Purple", Web(0x9370DB)},
    {u"Dark Orchid", Web(0x9932CC)}, {u"Chocolate", Web(0xD2691E)}, {u"Red", Web(0xFF0000)},
    {u"Peach Puff", Web(0xFFDAB9)}, {u"Light Goldenrod Yellow", Web(0xFAFAD2)}, {u"Pale Green", Web(0x98FB98)},
    {u"Olive Drab", Web(0x6B8E23)}, {u"Cornflower Blue", Web(0x6495ED)}, {u"Medium Turquoise", Web(0x48D1CC)},
    {u"Light Pink", Web(0xFFB6C1)}, {u"Tan", Web(0xD2B48C)},

    {u"Silver", Web(0xC0C0C0)}, {u"Royal Blue", Web(0x4169E1)}, {u"Thistle", Web(0xD8BFD8)},
    {u"Medium Orchid", Web(0xBA55D3)}, {u"Peru", Web(0xCD853F)}, {u"Orange Red", Web(0xFF4500)},
    {u"Moccasin", Web(0xFFE4B5)}, {u"Lemon Chiffon", Web(0xFFFACD)}, {u"Spring Green", Web(0x00FF7F)},
    {u"Green", Web(0x008000)}, {u"Light Steel Blue", Web(0xB0C4DE)}, {u"Turquoise", Web(0x40E0D0)},
    {u"Misty Rose", Web(0xFFE4E1)}, {u"Orange", Web(0xFFA500)},

    {u"Light Gray", Web(0xD3D3D3)}, {u"Dodger Blue", Web(0x1E90FF)}, {u"Lavender", Web(0xE6E6FA)},
    {u"Orchid", Web(0xDA70D6)}, {u"Dark Goldenrod", Web(0xB8860B)}, {u"Tomato", Web(0xFF6347)},
    {u"Bisque", Web(0xFFE4C4)}, {u"Old Lace", Web(0xFDF5E6)}, {u"Lime", Web(0x00FF00)},
    {u"Forest Green", Web(0x228B22)}, {u"Light Blue", Web(0xADD8E6)}, {u"Aquamarine", Web(0x7FFFD4)},
    {u"Papaya Whip", Web(0xFFEFD5)}, {u"Gold", Web(0xFFD700)},

    {u"Gainsboro", Web(0xDCDCDC)}, {u"Deep Sky Blue", Web(0x00BFFF)}, {u"Alice Blue", Web(0xF0F8FF)},
    {u"Violet", Web(0xEE82EE)}, {u"Goldenrod", Web(0xDAA520)}, {u"Coral", Web(0xFF7F50)},
    {u"Blanched Almond", Web(0xFFEBCD)}, {u"Linen", Web(0xFAF0E6)}, {u"Lawn Green", Web(0x7CFC00)},
    {u"Dark Sea Green", Web(0x8FBC8F)}, {u"Powder Blue", Web(0xB0E0E6)}, {u"Pale Turquoise", Web(0xAFEEEE)},
    {u"Lavender Blush", Web(0xFFF0F5)}, {u"Yellow", Web(0xFFFF00)},

    {u"White Smoke", Web(0xF5F5F5)}, {u"Light Sky Blue", Web(0x87CEFA)}, {u"Honeydew", Web(0xF0FFF0)},
    {u"Plum", Web(0xDDA0DD)}, {u"Dark Orange", Web(0xFF8C00)}, {u"Salmon", Web(0xFA8072)},
    {u"Cornsilk", Web(0xFFF8DC)}, {u"Snow", Web(0xFFFAFA)}, {u"Chartreuse", Web(0x7FFF00)},
    {u"Yellow Green", Web(0x9ACD32)}, {u"Light Cyan", Web(0xE0FFFF)}, {u"Aqua", Web(0x00FEFE)},
    {u"Floral White", Web(0xFFFAF0)}, {u"Antique White", Web(0xFAEBD7)},

    {u"White", Web(0xFFFFFF)}, {u"Sky Blue", Web(0x87CEEB)}, {u"Mint Cream", Web(0xF5FFFA)},
    {u"Pink", Web(0xFFC0CB)}, {u"Sandy Brown", Web(0xF4A460)}, {u"Light Salmon", Web(0xFFA07A)},
    {u"Beige", Web(0xF5F5DC)}, {u"Ghost White", Web(0xF8F8FF)}, {u"Green Yellow", Web(0xADFF2F)},
    {u"Medium Spring Green", Web(0x00FA9A)}, {u"Azure", Web(0xF0FFFF)}, {u"Cyan", Web(0x00FFFF)},
    {u"Ivory", Web(0xFFFFF0)}, {u"Sea Shell", Web(0xFFF5EE)},
}};

// The highlighted (hot or chosen) cell's background and frame.
constexpr COLORREF kHighlightBackground = Web(0xFCF1C2);
constexpr COLORREF kHighlightFrame = Web(0xF29536);

// Holds the grid's colours in table order, for displays that draw through a palette.
std::vector<PALETTEENTRY> PaletteEntries() {
    std::vector<PALETTEENTRY> entries;
    for (const CColorPopup::NamedColor& entry : kColors) {
        entries.push_back(PALETTEENTRY{GetRValue(entry.color), GetGValue(entry.color), GetBValue(entry.color), 0});
    }
    return entries;
}

// Moves each side inwards, so the width and height each lose twice the amount.
RECT Shrunk(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// The transparent mode lets the highlight painted beforehand show behind the letters.
void DrawCentred(CDC& dc, const CString& text, const RECT& rect) {
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// A view of the constant table, valid for as long as the program runs.
std::span<const CColorPopup::NamedColor, CColorPopup::colorCount> CColorPopup::Colors() { return kColors; }

// If the window cannot be created the constructor returns early and leaves a null handle. The
// caller must test for that and delete the object itself, because no window message will.
CColorPopup::CColorPopup(POINT point, COLORREF initial, CWnd* picker, CStringView defaultLabel,
                         CStringView moreColorsLabel)
    : initialColor(initial),
      currentColor(initial),
      dpi(ui::ScreenDpi()),
      m_picker(picker != nullptr ? picker->GetSafeHwnd() : nullptr),
      m_font(ui::GetMessageFont()),
      m_palette(PaletteEntries()) {
    // At a scale of 1 with a margin of 2, a cell of 18 leaves 18 - 4 - 2 = 12 for the swatch,
    // which is enough. With a margin of 6 it would leave 4, less than 5, so the cell grows to 12 +
    // 2 + 5 = 19.
    boxSize = Scaled(18);
    margin = Scaled(GetSystemMetrics(SM_CXEDGE));
    // Room for the swatch inside the cell's margin and frame.
    if (boxSize - 2 * margin - Scaled(2) < Scaled(5)) boxSize = 2 * margin + Scaled(2) + Scaled(5);

    // The layer has no window classes to register: the popup paints its
    // whole client area itself, in the window colour first.
    if (!CreateEx(0, u"ColorPopup", u"", WS_POPUP | WS_VISIBLE, RECT{point.x, point.y, point.x + 100, point.y + 100},
                  picker, 0))
        return;
    // The labels are stored before Layout, which measures them. The 100 by 100 window made above
    // is a placeholder that Layout moves and sizes.
    defaultText = CString(defaultLabel);
    moreColorsText = CString(moreColorsLabel);
    Layout();
    toolTip.Create(this);
    // The tools need the final layout, since the default box pushes the grid down. Their ids are
    // the cell index plus one.
    for (int cell = 0; cell < colorCount; ++cell) {
        const RECT rect = CellRect(cell);
        toolTip.AddTool(this, kColors[size_t(cell)].name, &rect, UINT(cell + 1));
    }
    // Marks the cell of the starting colour. The hot cell is separate and is set by the first
    // mouse move or arrow key.
    chosenCell = FindCell(initialColor);
    // With the mouse captured, a button released outside the popup still reaches OnLButtonUp,
    // which takes it as a cancel.
    SetCapture();
    // The platform activates a popup as it appears, so the keys come here.
    if (CWnd* previous = SetFocus()) m_previousFocus = previous->GetSafeHwnd();
}

int CColorPopup::Scaled(int value) const { return ScaledForDpi(dpi, value); }

// Starts from the grid's size, widens it and adds height for each box present, then shifts the
// result onto the screen. The examples below take 14 columns, 10 rows, cells of 18 and a margin of
// 2, which make a bare grid window of 256 by 184.
void CColorPopup::Layout() {
    SIZE text;
    if (HasDefault() || HasMoreColors()) {
        const std::unique_ptr<CDC> dc = ui::CreateScreenDC();
        const std::unique_ptr<CFont> font = dc->CreateFontIndirect(m_font);
        dc->SelectObject(font.get());
        const auto measure = [&](const CString& label) { return label.empty() ? SIZE{} : dc->GetTextExtent(label); };
        const SIZE first = measure(defaultText);
        const SIZE second = measure(moreColorsText);
        // Both boxes share the size of the larger label plus padding. Labels of 60 by 13 and 90 by
        // 13 give 94 by 23.
        text = SIZE{std::max(first.cx, second.cx) + 2 * margin, std::max(first.cy, second.cy) + 4 * margin + Scaled(2)};
    }

    RECT origin;
    GetWindowRect(&origin);
    windowRect = RECT{origin.left, origin.top, origin.left + 2 * margin + boxSize * columns,
                      origin.top + 2 * margin + boxSize * rows};
    // This can only widen the window. The grid's cells keep their size and stay at the left.
    const auto widen = [&] { windowRect.right = std::max(windowRect.right, windowRect.left + text.cx); };
    if (HasDefault()) {
        widen();
        const int width = windowRect.Width();
        // With the 23 pixel text height this is (2, 2) to (254, 27), 25 high, and the window grows
        // by 29 to 213.
        defaultRect = RECT{margin, margin, width - margin, text.cy + 2 * margin};
        windowRect.bottom += defaultRect.Height() + 2 * margin;
        // The text width becomes that of the box, narrower than the window, so the second widening
        // changes nothing.
        text.cx = width - 2 * margin;
    }
    if (HasMoreColors()) {
        widen();
        const int width = windowRect.Width();
        const int height = windowRect.Height();
        // The box starts at the height reached so far. In the example it runs from 213 to 238, and
        // the window ends at 242.
        moreColorsRect = RECT{margin, height, width - margin, height + margin + text.cy};
        windowRect.bottom += moreColorsRect.Height() + 2 * margin;
    }

    const auto shift = [&](int dx, int dy) {
        windowRect = RECT{windowRect.left + dx, windowRect.top + dy, windowRect.right + dx, windowRect.bottom + dy};
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The left edge is corrected last, so a popup wider than the screen keeps its left side
    // visible.
    if (windowRect.right > screenWidth) shift(screenWidth - windowRect.right, 0);
    if (windowRect.left < 0) shift(-windowRect.left, 0);
    if (windowRect.bottom > screenHeight) {
        // Above the picker instead of below it.
        RECT picker;
        if (const CWnd* window = CWnd::FromHandle(m_picker)) window->GetWindowRect(&picker);
        // The popup's top was at the picker's bottom. Going up by both heights puts its bottom at
        // the picker's top: a popup 242 high at 700, under a picker 20 high, moves by 262 to 438
        // and ends at 680.
        shift(0, -(windowRect.Height() + picker.Height()));
    }
    MoveWindow(windowRect);
}

// Answers client coordinates. The named cells are matched before the range check, and any other
// index outside the table gives an empty rectangle, so invalidating NO_CELL's area would be
// meaningless. With 14 columns, cells of 18 and a margin of 2, cell 30 is row 2, column 2, at (38,
// 38); a default box 25 high moves its top to 65.
RECT CColorPopup::CellRect(int cell) const {
    if (cell == MORE_COLORS_CELL) return moreColorsRect;
    if (cell == DEFAULT_CELL) return defaultRect;
    if (cell < 0 || cell >= colorCount) return RECT{};
    const int left = (cell % columns) * boxSize + margin;
    const int top = (cell / columns) * boxSize + margin + (HasDefault() ? defaultRect.Height() + margin : 0);
    return RECT{left, top, left + boxSize, top + boxSize};
}

// The first entry with an equal colour wins, which is why the table's colours need to differ. A
// colour that is not in the grid belongs to the "More Colors..." box, or to no cell when that box
// is left out.
int CColorPopup::FindCell(COLORREF color) const {
    if (color == AutomaticColor && HasDefault()) return DEFAULT_CELL;
    const auto found = std::find_if(kColors.begin(), kColors.end(), [&](const NamedColor& c) { return c.color == color; });
    if (found != kColors.end()) return int(found - kColors.begin());
    return HasMoreColors() ? MORE_COLORS_CELL : NO_CELL;
}

// A named value in either argument stands for that box, if the popup has it. Otherwise both must
// lie inside the grid: a column past the end does not run on into the next row. The last test
// covers a bottom row that is not full.
int CColorPopup::CellFrom(int row, int column) const {
    if ((row == MORE_COLORS_CELL || column == MORE_COLORS_CELL) && HasMoreColors()) return MORE_COLORS_CELL;
    if ((row == DEFAULT_CELL || column == DEFAULT_CELL) && HasDefault()) return DEFAULT_CELL;
    if (row < 0 || column < 0 || row >= rows || column >= columns) return NO_CELL;
    const int cell = row * columns + column;
    return cell < colorCount ? cell : NO_CELL;
}

// ---- Painting -------------------------------------------------------------

void CColorPopup::OnPaint() {
    PAINTSTRUCT paint;
    CDC* const screen = BeginPaint(&paint);
    RECT client;
    GetClientRect(&client);
    // Drawn off screen and copied at once, so the grid never shows half done;
    // straight onto the screen when no bitmap can be had.
    const std::unique_ptr<CDC> memory = screen->CreateCompatibleDC();
    const std::unique_ptr<CBitmap> bitmap =
        memory ? memory->CreateCompatibleBitmap(client.Width(), client.Height()) : nullptr;
    CDC& dc = bitmap ? *memory : *screen;
    if (bitmap) memory->SelectObject(bitmap.get());

    // Made from whichever context is drawn on, and used for both labels.
    const std::unique_ptr<CFont> font = dc.CreateFontIndirect(m_font);
    CFont* const previousFont = dc.SelectObject(font.get());
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    if (HasDefault()) DrawDefaultBox(dc);
    for (int cell = 0; cell < colorCount; ++cell) DrawCell(dc, cell);
    if (HasMoreColors()) DrawMoreColorsBox(dc);
    // Drawn after the contents, so that no fill covers the border.
    dc.FrameRect(client, CBrush(GetSysColor(COLOR_BTNSHADOW)));
    // The font is taken out of the context before its owner frees it at the end of the method.
    dc.SelectObject(previousFont);

    if (bitmap) screen->BitBlt(0, 0, client.Width(), client.Height(), memory.get(), 0, 0, SRCCOPY);
    EndPaint(&paint);
}

// Must come before the frame and the text of a cell, which it would paint over.
void CColorPopup::FillBackground(CDC& dc, const RECT& rect, int cell) const {
    dc.FillSolidRect(rect, IsHighlighted(cell) ? kHighlightBackground : GetSysColor(COLOR_WINDOW));
}

void CColorPopup::FrameIfHighlighted(CDC& dc, const RECT& rect, int cell) const {
    if (IsHighlighted(cell)) dc.FrameRect(rect, CBrush(kHighlightFrame));
}

// Paints the background, the highlight frame and then the swatch.
void CColorPopup::DrawCell(CDC& dc, int cell) {
    const bool paletteDevice = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    CPalette* previousPalette = nullptr;
    // The palette must be selected and realized before the swatch's colour is used, so that the
    // colour is matched against the grid's own entries.
    if (paletteDevice) {
        previousPalette = dc.SelectPalette(&m_palette, false);
        dc.RealizePalette();
    }
    const RECT rect = CellRect(cell);
    FillBackground(dc, rect, cell);
    FrameIfHighlighted(dc, rect, cell);

    const COLORREF color = kColors[size_t(cell)].color;
    CBrush brush(PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CBrush* const previousBrush = dc.SelectObject(&brush);
    CPen* const previousPen = dc.SelectObject(&pen);
    // The inset leaves a ring in which the highlight shows. A cell from (2, 2) to (20, 20) with a
    // margin of 2 gets a swatch from (5, 5) to (17, 17).
    dc.Rectangle(Shrunk(rect, margin + 1));
    // The local pen and brush go out of scope at the end, so the previous ones are put back first.
    dc.SelectObject(previousPen);
    dc.SelectObject(previousBrush);
    if (paletteDevice) dc.SelectPalette(previousPalette, false);
}

// Goes from back to front. For a box from (2, 2) to (254, 27) the highlight fills (3, 3) to (253,
// 26), and with a margin of 2 the inner frame runs from (7, 7) to (249, 22).
void CColorPopup::DrawDefaultBox(CDC& dc) {
    dc.FillSolidRect(defaultRect, GetSysColor(COLOR_WINDOW));
    const RECT face = Shrunk(defaultRect, 1);
    FillBackground(dc, face, DEFAULT_CELL);
    dc.FrameRect(Shrunk(face, 2 * margin), CBrush(GetSysColor(COLOR_BTNSHADOW)));
    FrameIfHighlighted(dc, face, DEFAULT_CELL);
    DrawCentred(dc, defaultText, defaultRect);
}

void CColorPopup::DrawMoreColorsBox(CDC& dc) {
    const RECT& area = moreColorsRect;
    // The etched separator above the box.
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    // A light line directly under a dark one gives the engraved look.
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* const previousPen = dc.SelectObject(&shadow);
    dc.MoveTo(area.left + 2 * margin, area.top);
    dc.LineTo(area.right - 2 * margin, area.top);
    dc.SelectObject(&highlight);
    dc.MoveTo(area.left + 2 * margin, area.top + 1);
    dc.LineTo(area.right - 2 * margin, area.top + 1);
    dc.SelectObject(previousPen);

    // The box proper begins two margins below the separator, so an area 25 high with a margin of 2
    // leaves 21 for it.
    const RECT box{area.left, area.top + 2 * margin, area.right, area.bottom};
    dc.FillSolidRect(box, GetSysColor(COLOR_WINDOW));
    const RECT face = Shrunk(box, 1);
    FillBackground(dc, face, MORE_COLORS_CELL);
    FrameIfHighlighted(dc, face, MORE_COLORS_CELL);
    DrawCentred(dc, moreColorsText, box);
}

// ---- Choosing -------------------------------------------------------------

void CColorPopup::ChangeHotCell(int cell) {
    // The cell passed must be one of the two boxes or a valid grid index, since it is used to look
    // up the table; callers sort out NO_CELL first. Only the old and the new cell are invalidated,
    // which spares repainting the whole grid.
    const int previous = std::exchange(hotCell, NO_CELL);
    if (previous != NO_CELL) {
        const RECT rect = CellRect(previous);
        InvalidateRect(&rect);
    }
    hotCell = cell;
    const RECT rect = CellRect(cell);
    InvalidateRect(&rect);

    // While that box is hot, currentColor keeps its last value. Ending the selection there either
    // replaces it from the colour dialog or puts the initial colour back.
    COLORREF reported = initialColor;  // "More Colors..." shows no colour of its own
    if (cell != MORE_COLORS_CELL) {
        currentColor = cell == DEFAULT_CELL ? AutomaticColor : kColors[size_t(cell)].color;
        reported = currentColor;
    }
    ::SendMessage(m_picker, PICKER_SELCHANGE, reported, 0);
}

void CColorPopup::OnMouseMove(UINT, POINT point) {
    POINT at{point.x - margin, point.y - margin};
    int cell = NO_CELL;
    if (HasMoreColors() && PtInRect(moreColorsRect, at)) {
        cell = MORE_COLORS_CELL;
    } else if (HasDefault() && PtInRect(defaultRect, at)) {
        cell = DEFAULT_CELL;
    } else {
        if (HasDefault()) at.y -= defaultRect.Height();
        // Whole cells are counted by integer division: 40 across and 38 down with cells of 18 is
        // column 2, row 2.
        cell = CellFrom(at.y / boxSize, at.x / boxSize);
        if (cell < 0) return;  // the margins and beyond
    }
    // Moves within one cell neither repaint nor notify. Over a place that has no cell the last hot
    // cell stays hot.
    if (cell != hotCell) ChangeHotCell(cell);
}

// The point is converted because windowRect is kept in screen coordinates. A release inside the
// popup accepts currentColor even when no cell has been hot, and it then still holds the initial
// colour.
void CColorPopup::OnLButtonUp(UINT, POINT point) {
    ClientToScreen(&point);
    if (PtInRect(windowRect, point)) EndSelection(PICKER_SELENDOK);
    else Cancel();
}

// The arrow keys walk a ring: the grid, then the "More Colors..." box, then the default box, then
// the grid again. A box that is absent is skipped.
void CColorPopup::MoveHotCell(UINT key) {
    int row = NO_CELL;
    int column = NO_CELL;
    if (hotCell == MORE_COLORS_CELL || hotCell == DEFAULT_CELL) {
        row = column = hotCell;
    } else if (hotCell >= 0) {
        row = hotCell / columns;
        column = hotCell % columns;
    }
    const int last = colorCount - 1;
    // Where a step off the grid's end leads, and below it where a step off its start leads. With
    // neither box the grid wraps onto itself, between its last cell and cell 0.
    const int wrapDown = HasMoreColors() ? MORE_COLORS_CELL : HasDefault() ? DEFAULT_CELL : 0;
    const int wrapUp = HasDefault() ? DEFAULT_CELL : HasMoreColors() ? MORE_COLORS_CELL : last;
    const int defaultOrFirst = HasDefault() ? DEFAULT_CELL : 0;
    const int moreOrLast = HasMoreColors() ? MORE_COLORS_CELL : last;
    const bool forward = key == VK_DOWN || key == VK_RIGHT;

    int cell = NO_CELL;
    if (hotCell == DEFAULT_CELL) {
        // From a box the two axes act alike: Down and Right go forward, Up and Left go back.
        cell = forward ? 0 : moreOrLast;
    } else if (hotCell == MORE_COLORS_CELL) {
        cell = forward ? defaultOrFirst : last;
    } else if (key == VK_DOWN) {
        // Below the bottom row there is no cell, so the step leaves the grid and the column is not
        // remembered.
        cell = CellFrom(row + 1, column);
        if (cell == NO_CELL) cell = wrapDown;
    } else if (key == VK_RIGHT) {
        // Right at the end of a row continues at the start of the next: with 14 columns, cell 27
        // leads to 28. After the last cell it wraps as Down does.
        cell = column < columns - 1 ? CellFrom(row, column + 1) : CellFrom(row + 1, 0);
        if (cell == NO_CELL) cell = wrapDown;
    } else if (key == VK_UP) {
        cell = row > 0 ? CellFrom(row - 1, column) : wrapUp;
    } else {
        // The reverse of Right: with 14 columns, cell 28 leads back to 27, and cell 0 leads to
        // wrapUp.
        cell = column > 0 ? CellFrom(row, column - 1) : row > 0 ? CellFrom(row - 1, columns - 1) : wrapUp;
    }
    ChangeHotCell(cell);
}

void CColorPopup::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
        case VK_DOWN:
        case VK_UP:
        case VK_LEFT:
        case VK_RIGHT:
            // Arrow keys are handled here and still passed to the base class.
            MoveHotCell(key);
            CWnd::OnKeyDown(key, repeat, flags);
            return;
        case VK_RETURN:
        // Ending the selection can destroy the window and with it this object, so these keys
        // return at once and do not go on to the base class.
        case VK_SPACE: EndSelection(PICKER_SELENDOK); return;
        case VK_ESCAPE: Cancel(); return;
        default: CWnd::OnKeyDown(key, repeat, flags);
    }
}

// Ends with the given message, which becomes a cancel if the user leaves the colour dialog without
// accepting. The capture is released first, so that the dialog can receive the mouse.
void CColorPopup::EndSelection(UINT message) {
    ReleaseCapture();
    if (message == PICKER_SELENDOK && hotCell == MORE_COLORS_CELL) {
        // While this is set, Close may report the end but leaves the window standing, because the
        // dialog running here belongs to it and this method still has to return through the
        // object.
        inColorDialog = true;
        CColorDialog dialog(initialColor, CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT, this);
        if (dialog.DoModal() == IDOK) currentColor = dialog.GetColor();
        else message = PICKER_SELENDCANCEL;
        // Cleared before Close below, which may then destroy the window.
        inColorDialog = false;
    }
    // Undoes what the hot cells put into currentColor on the way.
    if (message == PICKER_SELENDCANCEL) currentColor = initialColor;
    Close(message, currentColor);
}

void CColorPopup::Cancel() {
    currentColor = initialColor;
    ReleaseCapture();
    Close(PICKER_SELENDCANCEL, initialColor);
}

// The flag is set before the message goes out, so a second ending caused by the handler, or by the
// window's destruction, sends nothing. The picker thus gets one end message for each popup.
void CColorPopup::Notify(UINT message, COLORREF color) {
    if (!std::exchange(m_finished, true)) ::SendMessage(m_picker, message, color, 0);
}

void CColorPopup::Close(UINT message, COLORREF color) {
    // The picker's parent may take the popup down while it is told, so
    // nothing of this object is read after the notification.
    HWND const self = m_hWnd;
    // If the selection was cancelled while the colour dialog was open, the window is still there.
    // The later call from EndSelection then sends nothing and destroys it.
    const bool keepOpen = inColorDialog;
    Notify(message, color);
    // The handle is checked since the notification may already have destroyed the window.
    // Destroying it deletes this object, so nothing may follow.
    if (!keepOpen && IsWindow(self)) DestroyWindow();
}

// ---- Focus, activation, palettes and the end ------------------------------

void CColorPopup::OnKillFocus(CWnd*) { ReleaseCapture(); }

void CColorPopup::OnActivateApp(bool active, uint32_t) {
    // Switching to another application counts as a cancel, and the picker gets the initial colour
    // back.
    if (!active) Cancel();
}

bool CColorPopup::PreTranslateMessage(MSG* message) {
    // The tooltip sees the message first, so it can follow the pointer over the cells.
    toolTip.RelayEvent(message);
    // Takes back a capture lost in the meantime, without which clicks outside the popup would go
    // elsewhere and not close it.
    if (GetCapture() != this) SetCapture();
    return CWnd::PreTranslateMessage(message);
}

LRESULT CColorPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The swatches are drawn again to match the new palette. A change made by this window itself
    // is left out, because painting realizes the palette and would otherwise set off another
    // repaint.
    if (message == WM_QUERYNEWPALETTE || (message == WM_PALETTECHANGED && HWND(wParam) != m_hWnd)) Invalidate();
    return CWnd::WindowProc(message, wParam, lParam);
}

void CColorPopup::OnDestroy() {
    // Taken down with its owner before the selection ended.
    Notify(PICKER_SELENDCANCEL, initialColor);
    // The platform gives the focus back to the owner's window when an
    // active popup goes.
    if (GetFocus() == this && IsWindow(m_previousFocus)) CWnd::FromHandle(m_previousFocus)->SetFocus();
    // The base class runs last, after the picker has its answer and the focus has been handed
    // back.
    CWnd::OnDestroy();
}

// The final call for a window that existed. It frees the object made with new in the picker, so no
// one else may delete it once the window has been created.
void CColorPopup::PostNcDestroy() { delete this; }
