#include "dialogs/StylePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/Fields.h"
#include "core/TesselExtension.h"
#include "resources/DialogTemplates.h"
#include "tests/support/FixtureFonts.h"
#include "tests/support/UiDriver.h"

using namespace stylepage;

namespace {

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

constexpr char16_t kArialFace[] = u"Arial Glidebar Fixture";

// The fallback face, as nothing named Arial need be installed where the
// tests run, and a face listed before it, so that the fallback is not
// simply the top entry.
void RegisterFonts() {
    static const support::TempFolder folder;
    static const bool registered = [] {
        bool all = fixture_fonts::Register();
        for (const char* family : {"Arial Glidebar Fixture", "Aardvark Glidebar Fixture"}) {
            const auto file = folder / (std::string(family) + ".ttf");
            support::WriteFile(file, fixture_fonts::TrueTypeFont(family, "Regular", 1, u'A'));
            all = platform::RegisterFontFile(platform::FromUtf8(file)) && all;
        }
        return all;
    }();
    ASSERT_TRUE(registered);
}

// Runs the properties sheet, General then Style, with `act` as the user;
// the General page has nothing of its own to exchange here.
int RunSheet(CStylePage& page, const std::function<void(UiDriver&)>& act) {
    UiDriver ui;
    CPropertyPage general(GeneralPageTemplate());
    CPropertySheet sheet(u"Glidebar");
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    page.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&page);
    ui.OnNextModal(u"Glidebar", act);
    return sheet.DoModal();
}

// Shows the Style page, lets the user act on it, and ends with OK.
int EditAndAccept(CStylePage& page, const std::function<void(UiDriver&)>& act) {
    return RunSheet(page, [&](UiDriver& d) {
        d.SelectPage(u"Style");
        act(d);
        d.Click(IDOK);
    });
}

TEST(StylePage, ReturnsWhatTheUserSetAndKeepsWhatTheSpinRangesLeaveOut) {
    RegisterFonts();
    const struct {
        const char* what;
        void (*prepare)(CStylePage&);
        void (*act)(UiDriver&);
        int32_t CStylePage::*field;
        int32_t expected;
    } cases[] = {
        {"a stored size the list lacks", [](CStylePage& p) { p.fontSize = 17; },
         [](UiDriver& d) { EXPECT_EQ(d.Selection(kSizeList), -1); }, &CStylePage::fontSize, 17},
        {"a picked size", [](CStylePage& p) { p.fontSize = 17; }, [](UiDriver& d) { d.Select(kSizeList, u"96"); },
         &CStylePage::fontSize, 96},
        {"a border width beyond its spin", [](CStylePage&) {}, [](UiDriver& d) { d.Type(kBorderWidth, u"5000"); },
         &CStylePage::borderWidth, 5000},
        {"a negative offset typed", [](CStylePage&) {}, [](UiDriver& d) { d.Type(kShadowOffsetX, u"-3"); },
         &CStylePage::shadowOffsetX, -3},
        {"spacing spun down to its end", [](CStylePage& p) { p.spacing = -997; },
         [](UiDriver& d) {
             for (int i = 0; i < 3; ++i) d.Spin(kSpacingSpin, -1);
         },
         &CStylePage::spacing, -999},
        {"spacing spun down past its end, no wrap", [](CStylePage& p) { p.spacing = -998; },
         [](UiDriver& d) {
             for (int i = 0; i < 3; ++i) d.Spin(kSpacingSpin, -1);
         },
         &CStylePage::spacing, -999},
        {"alpha spun up past its end", [](CStylePage& p) { p.shadowAlpha = 254; },
         [](UiDriver& d) {
             d.Spin(kShadowAlphaSpin, 1);
             d.Spin(kShadowAlphaSpin, 1);
         },
         &CStylePage::shadowAlpha, 255},
        {"border width stops at 0", [](CStylePage& p) { p.borderWidth = 1; },
         [](UiDriver& d) {
             d.Spin(kBorderWidthSpin, -1);
             d.Spin(kBorderWidthSpin, -1);
         },
         &CStylePage::borderWidth, 0},
        {"the arrow keys step too", [](CStylePage& p) { p.duration = 200; },
         [](UiDriver& d) {
             d.Control(kDuration)->SetFocus();  // as a click into the box does
             d.Key(VK_UP);
         },
         &CStylePage::duration, 201},
        {"bold italic", [](CStylePage&) {}, [](UiDriver& d) { d.Select(kFontStyleList, u"bold italic"); },
         &CStylePage::fontStyle, 3},
        {"the last easing", [](CStylePage&) {}, [](UiDriver& d) { d.Select(kEasingList, u"cubic-bezier 8"); },
         &CStylePage::easing, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStylePage page;
        c.prepare(page);
        EXPECT_EQ(EditAndAccept(page, c.act), IDOK);
        EXPECT_EQ(page.*c.field, c.expected);
    }
}

TEST(StylePage, SpinsShowPlainIntegersWithinTheirRanges) {
    RegisterFonts();
    const struct {
        int spin;
        int box;
        int lower;
        int upper;
    } spins[] = {
        {kBorderWidthSpin, kBorderWidth, 0, 999}, {kIconSizeSpin, kIconSize, 0, 999},
        {kSpacingSpin, kSpacing, -999, 999},      {kShadowOffsetXSpin, kShadowOffsetX, 0, 255},
        {kShadowOffsetYSpin, kShadowOffsetY, 0, 255}, {kShadowAlphaSpin, kShadowAlpha, 0, 255},
        {kShadowBlurSpin, kShadowBlur, 0, 255},   {kDurationSpin, kDuration, 0, 9999},
    };
    CStylePage page;
    page.duration = 1999;
    RunSheet(page, [&](UiDriver& d) {
        d.SelectPage(u"Style");
        for (const auto& s : spins) {
            auto* spin = static_cast<CSpinButtonCtrl*>(d.Control(s.spin));
            ASSERT_NE(spin, nullptr) << s.spin;
            int lower = 0;
            int upper = 0;
            spin->GetRange32(lower, upper);
            EXPECT_EQ(lower, s.lower) << s.spin;
            EXPECT_EQ(upper, s.upper) << s.spin;
            EXPECT_EQ(spin->GetBuddy(), d.Control(s.box)) << s.spin;
        }
        d.Spin(kDurationSpin, 1);
        EXPECT_EQ(Utf8(d.Text(kDuration)), "2000");  // no thousands separator
    });
}

TEST(StylePage, FontNotInstalledShowsAnArialFaceAndIsReturnedUnchanged) {
    RegisterFonts();
    CStylePage page;
    page.fontName = u"No Such Face";
    EXPECT_EQ(EditAndAccept(page, [](UiDriver& d) { EXPECT_EQ(Utf8(d.Text(kFontList)), Utf8(kArialFace)); }), IDOK);
    EXPECT_EQ(Utf8(page.fontName), "No Such Face");
}

TEST(StylePage, FontNameSelectsByPrefixAndAPickedFontIsReturned) {
    RegisterFonts();
    CStylePage page;
    page.fontName = u"glidebar fixture";
    EXPECT_EQ(EditAndAccept(page,
                            [](UiDriver& d) {
                                EXPECT_EQ(Utf8(d.Text(kFontList)), Utf8(fixture_fonts::kSans));
                                d.Select(kFontList, kArialFace);
                            }),
              IDOK);
    EXPECT_EQ(Utf8(page.fontName), Utf8(kArialFace));
}

TEST(StylePage, TextThatIsNotAnIntegerKeepsTheSheetOpenOnItsBox) {
    RegisterFonts();
    CStylePage page;
    page.iconSize = 32;
    const int result = RunSheet(page, [](UiDriver& d) {
        d.SelectPage(u"Style");
        d.Type(kIconSize, u"12px");
        d.Click(IDOK);
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        EXPECT_EQ(Utf8(d.MessageBoxes()[0].text), "Please enter an integer.");
        EXPECT_TRUE(d.IsVisible(kIconSize));
        EXPECT_EQ(d.FocusId(), kIconSize);
        d.Type(kIconSize, u"12");
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(page.iconSize, 12);
}

TEST(StylePage, HelpOpensTheGuideBesideTheModule) {
    RegisterFonts();
    CStylePage page;
    RunSheet(page, [](UiDriver& d) {
        d.SelectPage(u"Style");
        d.Click(IDHELP);
        // The page's code is linked into this program, whose name has no
        // module extension to replace.
        ASSERT_EQ(headless::OpenedDocuments().size(), 1u);
        EXPECT_TRUE(std::filesystem::equivalent(Utf8(headless::OpenedDocuments()[0]), "/proc/self/exe"));
    });
}

// Style settings that the page could lose or swap: a face not installed, a
// size the list lacks, automatic colours, values beyond the spins, and a
// distinct value in every field.
void MakeOdd(CTesselExtension& e) {
    e.fontName = u"No Such Face";
    e.fontSize = 17;
    e.fontStyle = 3;
    e.textColor = AutomaticColor;
    e.textHoverColor = 0x123456;
    e.borderColor = 0x654321;
    e.borderWidth = 5000;
    e.backgroundColor = AutomaticColor | 0x010203;
    e.duration = 20000;
    e.easing = 12;
    e.spacing = -999;
    e.iconSize = 1000;
    e.shadowColor = 0x00FF00;
    e.shadowHoverColor = 0x0000FF;
    e.shadowOffsetX = -3;
    e.shadowOffsetY = 256;
    e.shadowBlur = 7;
    e.shadowAlpha = 300;
}

TEST(StylePage, UntouchedSettingsComeBackAsTheyWent) {
    RegisterFonts();
    const struct {
        const char* what;
        void (*prepare)(CTesselExtension&);
        bool shown;
    } cases[] = {
        {"defaults, shown", [](CTesselExtension&) {}, true},
        {"odd values, shown", MakeOdd, true},
        {"odd values, never shown", MakeOdd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTesselExtension sent;
        CTesselExtension element;
        c.prepare(sent);
        c.prepare(element);
        CStylePage page;
        ForEachStyleSetting(CopyValue, page, element);
        EXPECT_EQ(RunSheet(page,
                           [&](UiDriver& d) {
                               if (c.shown) d.SelectPage(u"Style");
                               d.Click(IDOK);
                           }),
                  IDOK);
        ForEachStyleSetting([](auto, auto& value) { value = {}; }, element);
        ForEachStyleSetting(CopyValue, element, page);
        ForEachStyleSetting([](auto field, const auto& back, const auto& sent) { EXPECT_EQ(back, sent) << field.name; },
                            element, sent);
    }
}

}  // namespace
