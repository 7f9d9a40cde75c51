// The device context's shared rules: MulDiv, font descriptions, the state
// a context keeps and the recording back-end's measuring rule.
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/RecordingDC.h"

namespace {

// -1 is both the failure value, for a zero denominator or a result out of range, and an ordinary
// result: 1 * -1 / 2 = -0.5 also rounds to -1. Rounding goes by magnitude, so 10 * 120 / 72 =
// 16.67 gives 17 and 3 * 1 / -2 = -1.5 gives -2. INT_MIN * 1 / 1 is expected to be -1 although it
// would fit, and the last case needs a product wider than int.
TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {12, 96, 72, 16},   {10, 120, 72, 17},        {-17, 96, 120, -14},   {-20, 96, 120, -16},
        {1, 1, 2, 1},       {-1, 1, 2, -1},           {1, -1, 2, -1},        {3, 1, -2, -2},
        {5, 7, 0, -1},      {INT_MAX, 2, 1, -1},      {INT_MIN, 1, 1, -1},   {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(LOGFONT, FaceNamesAreCutToTheRecordsSize) {
    LOGFONT font;
    EXPECT_EQ(font.FaceName(), u"");
    font.SetFaceName(u"Arial");
    EXPECT_EQ(font.FaceName(), u"Arial");
    const CString longName(40, u'x');
    font.SetFaceName(longName);
    // At most 31 code units of a name are kept; the rest is dropped without an error.
    EXPECT_EQ(font.FaceName(), longName.substr(0, 31));
    font.SetFaceName(u"A");
    EXPECT_EQ(font.FaceName(), u"A");
    // Equality with a fresh record shows that nothing of the longer name set before still counts
    // in the comparison.
    EXPECT_EQ(font, [] {
        LOGFONT other;
        other.SetFaceName(u"A");
        return other;
    }());
}

TEST(DeviceContext, KeepsAndReturnsItsState) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and leaves the current one in place, as the next line confirms.
    EXPECT_EQ(dc.SetBkMode(7), 0);  // refused
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    // The setters return the value they replace, so the first call on a new context reveals its
    // default: black text here, a white background below.
    EXPECT_EQ(dc.SetTextColor(0x112233), 0x000000u);
    EXPECT_EQ(dc.SetTextColor(0x445566), 0x112233u);
    EXPECT_EQ(dc.SetBkColor(0x010203), 0xFFFFFFu);
    EXPECT_EQ(dc.GetBkColor(), 0x010203u);
}

TEST(DeviceContext, SelectsOnlyItsOwnLiveFonts) {
    CRecordingDC dc;
    CRecordingDC other;
    CFont* const stock = dc.GetCurrentFont();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetLogFont(), dc.GetDefaultGuiFont());

    // A font belongs to the context that created it. Another context answers null and keeps its
    // current selection.
    auto foreign = other.CreateFontIndirect(LOGFONT{});
    EXPECT_EQ(dc.SelectObject(foreign.get()), nullptr);
    // The cast picks the overload: a bare nullptr would fit the pen, brush and bitmap versions
    // equally well.
    EXPECT_EQ(dc.SelectObject(static_cast<CFont*>(nullptr)), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), stock);

    auto font = dc.CreateFontIndirect(LOGFONT{});
    EXPECT_EQ(dc.SelectObject(font.get()), stock);
    font.reset();  // released while selected: the default font comes back
    EXPECT_EQ(dc.GetCurrentFont(), stock);
    EXPECT_EQ(dc.GetTextExtent(u"ab").cy, 11);

    // A font that outlives its context is inert.
    auto survivor = std::make_unique<CRecordingDC>();
    auto orphan = survivor->CreateFontIndirect(LOGFONT{});
    // The context goes first on purpose: releasing the font afterwards must not reach back into
    // it.
    survivor.reset();
    orphan.reset();
}

// Eight points are 8 * dpi / 72 pixels, rounded: 10.67 gives 11 at 96 dpi, 13.33 gives 13 at 120,
// and 144 gives exactly 16. The sign is negative because lfHeight then means the character height,
// not the cell height.
TEST(DeviceContext, DefaultGuiFontIsEightPointsAtTheResolution) {
    const struct {
        int dpi, height;
    } cases[] = {{96, -11}, {120, -13}, {144, -16}};
    for (const auto& c : cases) {
        const LOGFONT font = CRecordingDC(c.dpi, c.dpi).GetDefaultGuiFont();
        EXPECT_EQ(font.lfHeight, c.height) << c.dpi;
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_EQ(font.FaceName(), u"sans-serif");
    }
}

TEST(RecordingDC, MeasuresHalfTheHeightPerCodeUnit) {
    CRecordingDC dc(96, 120);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 120);
    // An index the context has no value for reads as 0.
    EXPECT_EQ(dc.GetDeviceCaps(12), 0);
    // The width is the code units times half the height, rounded down: five units at 17 give 5 * 8
    // = 40. Height 0 takes the default font's height, 13 at 120 dpi vertically, so the width is 5
    // * 6 = 30.
    const struct {
        int height;
        SIZE extent;
    } cases[] = {{-16, {40, 16}}, {17, {40, 17}}, {0, {30, 13}}};
    for (const auto& c : cases) {
        LOGFONT description;
        description.lfHeight = c.height;
        // Each font is released at the end of its round while still selected, so the recording
        // ends with a DeleteFont.
        const auto font = dc.CreateFontIndirect(description);
        dc.SelectObject(font.get());
        EXPECT_EQ(dc.GetTextExtent(u"Email"), c.extent) << c.height;
        EXPECT_EQ(dc.DrawText(u"Email", RECT{}, 0), c.extent.cy) << c.height;
    }
    const std::vector<DrawCall>& calls = dc.Calls();
    ASSERT_GE(calls.size(), 2u);
    // Fonts are numbered from 1 in order of creation, so the third round draws with #3.
    EXPECT_EQ(ToString(calls[calls.size() - 2]), "DrawText #3 0x00000000 \"Email\" (0,0)-(0,0) 0x000");
    EXPECT_EQ(ToString(calls.back()), "DeleteFont #3");
}

// Turns the recording into text, so that one comparison covers the calls, their arguments, their
// number and their order.
std::vector<std::string> Lines(const CRecordingDC& dc) {
    std::vector<std::string> lines;
    for (const DrawCall& call : dc.Calls()) lines.push_back(ToString(call));
    return lines;
}

constexpr FrameColors kClassic{0xC0C0C0, 0xFFFFFF, 0xDFDFDF, 0x808080, 0x404040, 0x000000};

// Each case draws on a fresh context, so numbers, position and selections start over, and the
// lines must match the whole recording. Colours print as 0x00BBGGRR, the byte order of a COLORREF.
TEST(RecordingDC, RecordsEveryDrawingCallWithTheStateItUses) {
    const struct {
        const char* name;
        std::function<void(CDC&)> draw;
        std::vector<std::string> lines;
    } cases[] = {
        {"frame",
         [](CDC& dc) { dc.FrameRect(RECT{1, 2, 30, 40}, CBrush(0x3695F2)); },
         {"FrameRect (1,2)-(30,40) 0x003695F2"}},
        // LineTo starts where the last call ended; the selection returns.
        {"lines",
         [](CDC& dc) {
             CPen shadow(PS_SOLID, 1, 0x808080);
             CPen* old = dc.SelectObject(&shadow);
             // MoveTo returns the position it replaces, which is the origin in a new context.
             EXPECT_EQ(dc.MoveTo(4, 5), (POINT{0, 0}));
             dc.LineTo(20, 5);
             dc.LineTo(20, 9);
             dc.SelectObject(old);
             // The default pen is back, so this line is black; it still starts at (20,9), because
             // selecting a pen leaves the position alone.
             dc.LineTo(0, 0);
             EXPECT_EQ(dc.GetCurrentPosition(), (POINT{0, 0}));
         },
         {"SelectObject pen 0 1 0x00808080", "MoveTo (4,5)", "LineTo (4,5)-(20,5) 0x00808080",
          "LineTo (20,5)-(20,9) 0x00808080", "SelectObject pen 0 1 0x00000000", "LineTo (20,9)-(0,0) 0x00000000"}},
        // A new context outlines in black and fills in white.
        {"rectangle",
         [](CDC& dc) {
             dc.Rectangle(RECT{0, 0, 8, 8});
             // PALETTERGB puts 0x02 in the top byte, and the recording keeps it: red 0x70, green
             // 0x80 and blue 0x90 become 0x02908070.
             CBrush swatch(PALETTERGB(0x70, 0x80, 0x90));
             dc.SelectObject(&swatch);
             dc.Rectangle(RECT{3, 3, 15, 15});
         },
         {"Rectangle (0,0)-(8,8) 0x00000000 0x00FFFFFF", "SelectObject brush 0x02908070",
          "Rectangle (3,3)-(15,15) 0x00000000 0x02908070"}},
        {"focus and arrow",
         [](CDC& dc) {
             dc.DrawFocusRect(RECT{4, 4, 80, 15});
             EXPECT_TRUE(
                 dc.DrawFrameControl(RECT{83, 2, 100, 19}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED, kClassic));
         },
         {"DrawFocusRect (4,4)-(80,15)", "DrawFrameControl (83,2)-(100,19) 3 0x0201"}},
        // Memory contexts record into the same list, marked with their
        // number; a bitmap released after its context is still recorded.
        {"double buffering",
         [](CDC& dc) {
             std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
             std::unique_ptr<CBitmap> image = dc.CreateCompatibleBitmap(256, 300);
             CBitmap* old = memory->SelectObject(image.get());
             memory->FillSolidRect(RECT{0, 0, 256, 300}, 0xFFFFFF);
             EXPECT_TRUE(dc.BitBlt(0, 0, 256, 300, memory.get(), 0, 0, SRCCOPY));
             // This hands the context its own bitmap back, which prints as #0, and frees the
             // image.
             memory->SelectObject(old);
             // Locals are destroyed in reverse order, so without this reset the image would go
             // first and DeleteBitmap would come before DeleteDC.
             memory.reset();
         },
         {"CreateCompatibleDC @1", "CreateCompatibleBitmap #1 256x300", "@1 SelectObject bitmap #1",
          "@1 FillSolidRect (0,0)-(256,300) 0x00FFFFFF", "BitBlt (0,0) 256x300 @1 (0,0) 0x00CC0020",
          "@1 SelectObject bitmap #0", "@1 DeleteDC", "DeleteBitmap #1"}},
        {"palette",
         [](CDC& dc) {
             // The recorded line shows the palette's entry count and then the background flag: 140
             // 0 here, and 0 1 when the initial, empty palette returns.
             CPalette colours(std::vector<PALETTEENTRY>(140));
             CPalette* old = dc.SelectPalette(&colours, false);
             EXPECT_EQ(dc.RealizePalette(), 0u);  // true colour
             EXPECT_EQ(dc.SelectPalette(old, true), &colours);
         },
         {"SelectPalette 140 0", "RealizePalette", "SelectPalette 0 1"}},
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        c.draw(dc);
        EXPECT_EQ(Lines(dc), c.lines) << c.name;
    }
}

TEST(DeviceContext, DrawsWithCopiesOfPensAndBrushes) {
    CRecordingDC dc;
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CBrush*>(nullptr)), nullptr);
    {
        CPen pen(PS_SOLID, 1, 0x123456);
        CBrush brush(0x654321);
        CPen* stockPen = dc.SelectObject(&pen);
        ASSERT_NE(stockPen, nullptr);
        EXPECT_EQ(stockPen->GetColor(), 0x000000u);
        EXPECT_EQ(dc.SelectObject(&brush)->GetColor(), 0xFFFFFFu);
        // The old pen's own address comes back although drawing uses a copy, so callers can
        // restore a selection in the usual way.
        EXPECT_EQ(dc.SelectObject(stockPen), &pen);
        // Selected once more, so that the pen is current when it is destroyed at the end of the
        // block.
        EXPECT_EQ(dc.SelectObject(&pen), stockPen);
    }
    // Both are gone; the context still draws with what was selected.
    dc.Clear();
    // Clear has emptied the recording but not the selections, so this is the only line, in the
    // colours of the destroyed pen and brush.
    dc.Rectangle(RECT{0, 0, 5, 5});
    EXPECT_EQ(Lines(dc), std::vector<std::string>{"Rectangle (0,0)-(5,5) 0x00123456 0x00654321"});
}

TEST(DeviceContext, MemoryContextsTakeOnlyFreeBitmapsOfTheirOwnRecord) {
    CRecordingDC dc;
    CRecordingDC other;
    const std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
    const std::unique_ptr<CDC> second = dc.CreateCompatibleDC();
    std::unique_ptr<CBitmap> image = dc.CreateCompatibleBitmap(4, 4);
    const std::unique_ptr<CBitmap> spare = dc.CreateCompatibleBitmap(4, 4);
    const std::unique_ptr<CBitmap> foreign = other.CreateCompatibleBitmap(4, 4);
    // Each side must be from 1 to kMaxSide; anything else yields no bitmap.
    EXPECT_EQ(dc.CreateCompatibleBitmap(0, 4), nullptr);
    EXPECT_EQ(dc.CreateCompatibleBitmap(4, CDC::kMaxSide + 1), nullptr);

    EXPECT_EQ(dc.SelectObject(image.get()), nullptr);  // not a memory context
    EXPECT_EQ(memory->SelectObject(foreign.get()), nullptr);
    EXPECT_EQ(memory->SelectObject(static_cast<CBitmap*>(nullptr)), nullptr);
    CBitmap* const stock = memory->SelectObject(image.get());
    ASSERT_NE(stock, nullptr);
    // A bitmap can be selected into one context at a time.
    EXPECT_EQ(second->SelectObject(image.get()), nullptr);  // selected elsewhere
    // Released while selected: the context's own bitmap comes back.
    image.reset();
    // Getting the stock bitmap back proves that the released image is no longer the selection.
    EXPECT_EQ(memory->SelectObject(spare.get()), stock);
    // A context that ends lets go of its bitmap.
    {
        const std::unique_ptr<CDC> third = dc.CreateCompatibleDC();
        // The spare must leave the first context before the third may take it.
        EXPECT_EQ(memory->SelectObject(stock), spare.get());
        EXPECT_NE(third->SelectObject(spare.get()), nullptr);
    }
    // This succeeds only because the third context gave the spare up when it was destroyed.
    EXPECT_NE(second->SelectObject(spare.get()), nullptr);
}

TEST(DeviceContext, CopiesOnlyFromAnotherContextOfItsRecord) {
    CRecordingDC dc;
    CRecordingDC other;
    const std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
    EXPECT_TRUE(dc.BitBlt(0, 0, 1, 1, memory.get(), 0, 0, SRCCOPY));
    EXPECT_TRUE(memory->BitBlt(0, 0, 1, 1, &dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, memory.get(), 0, 0, 0x00EE0086));  // SRCPAINT
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, &dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, &other, 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    // A refused copy is recorded all the same; a source without a number in this record shows as
    // -1.
    EXPECT_EQ(ToString(dc.Calls().back()), "BitBlt (0,0) 1x1 @-1 (0,0) 0x00CC0020");
}

TEST(RecordingDC, RealizesPalettesOnlyAsAPaletteDevice) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
    dc.SetPaletteDevice(true);
    EXPECT_NE(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
    CPalette colours(std::vector<PALETTEENTRY>(140));
    EXPECT_EQ(dc.SelectPalette(nullptr, false), nullptr);
    CPalette* const stock = dc.SelectPalette(&colours, false);
    ASSERT_NE(stock, nullptr);
    // A palette device reports all 140 entries as realized, where a true colour context reports 0.
    EXPECT_EQ(dc.RealizePalette(), 140u);
    // A compatible context takes over the palette ability of the one it was made from.
    EXPECT_NE(dc.CreateCompatibleDC()->GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
}

// Both the type and the state must match: scroll type with the down arrow. Further state flags,
// such as inactive, do not prevent the drawing.
TEST(DeviceContext, DrawsOnlyTheScrollDownFrameControl) {
    CRecordingDC dc;
    EXPECT_FALSE(dc.DrawFrameControl(RECT{0, 0, 17, 17}, DFC_SCROLL, 0x0000, kClassic));  // the up arrow
    EXPECT_FALSE(dc.DrawFrameControl(RECT{0, 0, 17, 17}, 4, DFCS_SCROLLDOWN, kClassic));  // a button
    EXPECT_TRUE(dc.DrawFrameControl(RECT{0, 0, 17, 17}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, kClassic));
    // The text form leaves the colours out, so they are compared in the recorded call itself.
    EXPECT_EQ(dc.Calls().back().frameColors, kClassic);
}

}  // namespace
