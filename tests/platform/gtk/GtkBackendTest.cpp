// The GTK back-end on an X server of the test's own, driven by xdotool as a
// user would, through the probe program (GtkProbe.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServer.h"

namespace {

using support::TracedWindow;
using support::XServer;

constexpr int kRemember = 100;
constexpr int kName = 101;
constexpr int kWait = 20000;

struct Ended {
    int status = -1;
    std::string out;
    std::string err;  // shown when an expectation fails
};

class GtkBackend : public testing::Test {
protected:
    static void SetUpTestSuite() { server = XServer::Start().release(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_NE(server, nullptr) << "Xvfb did not start"; }

    std::string Trace() const { return folder / "trace"; }

    // The probe in a mode, on the test's screen, tracing its windows.
    CProcess Start(const std::vector<std::string>& args, const std::string& out) const {
        std::vector<std::string> argv{GLIDEBAR_GTK_PROBE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = server->Environment();
        environment.push_back("GLIDEBAR_UI_TRACE=" + Trace());
#ifdef GLIDEBAR_GTK_LSAN_OPTIONS
        environment.push_back("LSAN_OPTIONS=" GLIDEBAR_GTK_LSAN_OPTIONS);
#endif
        std::optional<CProcess> probe = CProcess::Start(CProcess::Setup{argv, environment, out, out + ".err", ""});
        if (!probe) throw std::runtime_error("the probe did not start");
        return std::move(*probe);
    }

    static Ended Finish(CProcess& probe, const std::string& out) {
        const std::optional<int> status = probe.Wait(kWait);
        return Ended{status ? *status : -2, support::ReadFile(out), support::ReadFile(out + ".err")};
    }

    void Click(const TracedWindow& window, int id) const {
        const std::optional<POINT> at = window.Centre(id);
        ASSERT_TRUE(at) << "no control " << id;
        ASSERT_TRUE(server->MoveTo(*at));
        ASSERT_TRUE(server->Xdotool({"click", "1"}));
    }

    static XServer* server;
    support::TempFolder folder;
};

XServer* GtkBackend::server = nullptr;

TEST(GtkBackendStart, TheBackEndReportsWhyItCannotStartWithoutADisplay) {
    const struct {
        std::vector<std::string> environment;
        std::string said;
    } cases[] = {
        {{"DISPLAY=", "WAYLAND_DISPLAY="}, "no screen: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {{"DISPLAY=:4711", "WAYLAND_DISPLAY="}, "no screen: cannot open the display :4711\n"},
    };
    for (const auto& c : cases) {
        const support::TempFolder folder;
        std::optional<CProcess> probe =
            CProcess::Start(CProcess::Setup{{GLIDEBAR_GTK_PROBE, "start"}, c.environment, folder / "out", "", ""});
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->Wait(kWait), 3) << c.said;
        EXPECT_EQ(support::ReadFile(folder / "out"), c.said);
    }
}

TEST_F(GtkBackend, ADialogTakesTheUsersClicksTypingAndKeys) {
    // A step clicks the control of an id, or runs xdotool.
    struct Step {
        int click = 0;
        std::vector<std::string> xdotool = {};
    };
    const std::vector<std::string> clear{"key", "ctrl+a", "BackSpace"};
    const auto type = [](const char* text) { return std::vector<std::string>{"type", "--delay", "30", text}; };
    const auto key = [](const char* name) { return std::vector<std::string>{"key", name}; };
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"check, type, Enter",
         {{kRemember}, {kName}, {0, clear}, {0, type("Hello")}, {0, key("Return")}},
         "result=1 remember=1 name=Hello\n"},
        {"type, click OK", {{kName}, {0, clear}, {0, type("Grüße")}, {IDOK}}, "result=1 remember=0 name=Grüße\n"},
        // Cancel keeps the members as they were before the dialog.
        {"check, type, Escape",
         {{kRemember}, {kName}, {0, type("Lost")}, {0, key("Escape")}},
         "result=2 remember=0 name=start\n"},
        // The check box's and the label's mnemonics; the label's focuses the
        // edit with its text selected, so typing replaces it.
        {"mnemonics", {{0, key("alt+r")}, {0, key("alt+n")}, {0, type("abc")}, {0, key("Return")}},
         "result=1 remember=1 name=abc\n"},
        // Space in the focused check box, Tab on to the edit, all selected.
        {"space, tab", {{0, key("space")}, {0, key("Tab")}, {0, type("xyz")}, {0, key("Return")}},
         "result=1 remember=1 name=xyz\n"},
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = folder / ("dialog" + std::to_string(opened));
        CProcess probe = Start({"dialog"}, out);
        const std::optional<TracedWindow> window = support::WaitForWindow(Trace(), "Probe", kWait, ++opened);
        ASSERT_TRUE(window);
        EXPECT_NE(window->Line(kRemember).find("focus"), std::string::npos) << "the first tab stop has the focus";
        for (const Step& step : c.steps) {
            if (step.click != 0) Click(*window, step.click);
            else ASSERT_TRUE(server->Xdotool(step.xdotool));
        }
        const Ended ended = Finish(probe, out);
        EXPECT_EQ(ended.out, c.expected) << ended.err;
        EXPECT_TRUE(support::WaitForClosed(Trace(), window->xid, kWait));
    }
}

// The owner-drawn controls: a dropped list of 1,600 entries the layer draws,
// chosen by keys; the colour popup, which holds the pointer, closed by a
// click elsewhere on the screen, then used, then leading to GTK's colour
// chooser; the tree by its keys.
TEST_F(GtkBackend, OwnerDrawnControlsAndTheTreeTakeTheUsersChoices) {
    constexpr int kList = 200;
    constexpr int kPicker = 201;
    constexpr int kTree = 202;
    CProcess probe = Start({"owner"}, folder / "owner");
    const std::optional<TracedWindow> dialog = support::WaitForWindow(Trace(), "Owner", kWait);
    ASSERT_TRUE(dialog);

    Click(*dialog, kList);
    const std::optional<std::string> list = support::WaitForLine(Trace(), "list ", kWait);
    ASSERT_TRUE(list);
    EXPECT_NE(list->find(" of 200 "), std::string::npos) << *list;
    EXPECT_NE(list->find(" rows=1600 top=0"), std::string::npos) << *list;
    ASSERT_TRUE(server->Xdotool({"key", "End", "Return"}));
    EXPECT_TRUE(support::WaitForClosed(Trace(), support::XidOf(*list), kWait));

    // The popup's top line is a window without a caption.
    Click(*dialog, kPicker);
    const std::optional<TracedWindow> first = support::WaitForWindow(Trace(), "", kWait, 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(server->MoveTo({5, 5}));
    ASSERT_TRUE(server->Xdotool({"click", "1"}));
    EXPECT_TRUE(support::WaitForClosed(Trace(), first->xid, kWait));
    Click(*dialog, kPicker);
    const std::optional<TracedWindow> second = support::WaitForWindow(Trace(), "", kWait, 2);
    ASSERT_TRUE(second);
    // The palette's first cell, black, at the popup's top left.
    const std::optional<RECT> popup = second->Rect(0);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(server->MoveTo({popup->left + 10, popup->top + 10}));
    ASSERT_TRUE(server->Xdotool({"click", "1"}));
    EXPECT_TRUE(support::WaitForClosed(Trace(), second->xid, kWait));

    const std::optional<RECT> tree = dialog->Rect(kTree);
    ASSERT_TRUE(tree);
    ASSERT_TRUE(server->MoveTo({tree->left + 20, tree->bottom - 5}));
    ASSERT_TRUE(server->Xdotool({"click", "1"}));
    ASSERT_TRUE(server->Xdotool({"key", "Home", "Down", "Down"}));

    // More Colors opens GTK's chooser; cancelled, it gives the keyboard back
    // to the dialog, wherever the pointer is: Tab moves on, Enter is OK.
    Click(*dialog, kPicker);
    const std::optional<TracedWindow> third = support::WaitForWindow(Trace(), "", kWait, 3);
    ASSERT_TRUE(third);
    const std::optional<RECT> more = third->Rect(0);
    ASSERT_TRUE(more);
    ASSERT_TRUE(server->MoveTo({(more->left + more->right) / 2, more->bottom - 10}));
    ASSERT_TRUE(server->Xdotool({"click", "1"}));
    const std::optional<std::string> chooser = support::WaitForLine(Trace(), "native ", kWait);
    ASSERT_TRUE(chooser);
    EXPECT_NE(chooser->find(" color "), std::string::npos) << *chooser;
    ASSERT_TRUE(server->MoveTo({5, 5}));
    ASSERT_TRUE(server->Xdotool({"key", "Escape"}));
    EXPECT_TRUE(support::WaitForClosed(Trace(), third->xid, kWait));
    ASSERT_TRUE(server->Xdotool({"key", "Tab", "Return"}));
    const Ended ended = Finish(probe, folder / "owner");
    EXPECT_EQ(ended.out, "result=1 list=1599 color=000000 tree=Child B\n") << ended.err;
}

// The colour picker's drop arrow: the theme opens for combo boxes only and
// draws the button inside its rectangle, the arrow dark on it.
TEST_F(GtkBackend, TheThemeDrawsAComboBoxsDropButtonInItsRectangle) {
    CProcess probe = Start({"theme"}, folder / "theme");
    const Ended ended = Finish(probe, folder / "theme");
    EXPECT_EQ(ended.out, "themed=1 combo=1 other=0 drawn=0 outside=" + std::to_string(20 * 24 - 17 * 20) + " arrow=1\n")
        << ended.err;
}

TEST_F(GtkBackend, TheSaveDialogTakesATypedPathAndAddsTheDefaultExtension) {
    const struct {
        const char* typed;  // replaces the proposed name; null types nothing
        const char* key;
        std::string expected;
    } cases[] = {
        {"report", "Return", "result=1 path=" + folder / "report.txt\n"},
        {"kept.md", "Return", "result=1 path=" + folder / "kept.md\n"},  // an extension of its own stays
        {nullptr, "Escape", "result=2 path=notes\n"},  // cancelled: the name proposed
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string out = folder / ("save" + std::to_string(opened));
        CProcess probe = Start({"save", "notes"}, out);
        const std::optional<std::string> chooser = support::WaitForLine(Trace(), "native ", kWait, ++opened);
        ASSERT_TRUE(chooser);
        EXPECT_NE(chooser->find(" file \"Save As\" "), std::string::npos) << *chooser;
        if (c.typed != nullptr) {
            ASSERT_TRUE(server->Xdotool({"type", "--delay", "20", folder / c.typed}));
        }
        ASSERT_TRUE(server->Xdotool({"key", c.key}));
        const Ended ended = Finish(probe, out);
        EXPECT_EQ(ended.out, c.expected) << ended.err;
    }
}

TEST_F(GtkBackend, AMessageBoxAnswersWithTheButtonTheUserChose) {
    const struct {
        const char* key;
        const char* answer;
    } cases[] = {
        {"Return", "answer=6\n"},  // the first button, Yes, is the default
        {"Escape", "answer=2\n"},  // closed: Cancel
        {"alt+n", "answer=7\n"},   // No by its mnemonic
    };
    int opened = 0;
    for (const auto& c : cases) {
        const std::string out = folder / ("message" + std::to_string(opened));
        CProcess probe = Start({"message"}, out);
        const std::optional<std::string> box = support::WaitForLine(Trace(), "native ", kWait, ++opened);
        ASSERT_TRUE(box) << c.key;
        EXPECT_NE(box->find(" message "), std::string::npos) << *box;
        ASSERT_TRUE(server->Xdotool({"key", c.key}));
        const Ended ended = Finish(probe, out);
        EXPECT_EQ(ended.out, c.answer) << c.key << ended.err;
    }
}

TEST_F(GtkBackend, TheClipboardCarriesTheMenuFormatFromOneProcessToAnother) {
    const std::string payload = "menu \x01\x02 bytes";
    CProcess copy = Start({"copy", payload}, folder / "copy");
    const std::optional<TracedWindow> holding = support::WaitForWindow(Trace(), "Holding", kWait);
    ASSERT_TRUE(holding);
    CProcess paste = Start({"paste"}, folder / "paste");
    const Ended pasted = Finish(paste, folder / "paste");
    EXPECT_EQ(pasted.out, "available=1 got=1 data=" + payload + "\n") << pasted.err;

    ASSERT_TRUE(server->Xdotool({"key", "--window", holding->xid, "Escape"}) || server->Xdotool({"key", "Escape"}));
    const Ended copied = Finish(copy, folder / "copy");
    EXPECT_EQ(copied.out, "copied=1\n") << copied.err;
    // The owner is gone, and the selection with it.
    CProcess after = Start({"paste"}, folder / "after");
    const Ended later = Finish(after, folder / "after");
    EXPECT_EQ(later.out, "available=0 got=0 data=\n") << later.err;
}

TEST_F(GtkBackend, ThePropertiesSheetShowsItsButtonsWhereTheLayerPutThemAndTurnsPagesByKeys) {
    CProcess probe = Start({"properties"}, folder / "sheet");
    const std::optional<TracedWindow> sheet = support::WaitForWindow(Trace(), "Glidebar", kWait);
    ASSERT_TRUE(sheet);
    const std::optional<RECT> tabs = sheet->Rect(AFX_IDC_TAB_CONTROL);
    const std::optional<RECT> ok = sheet->Rect(IDOK);
    const std::optional<RECT> cancel = sheet->Rect(IDCANCEL);
    ASSERT_TRUE(tabs && ok && cancel);
    EXPECT_LT(tabs->bottom, ok->top);
    EXPECT_LT(ok->right, cancel->left);
    // A picture to look at, where ImageMagick is there to take it.
    if (FindProgram("import")) {
        std::filesystem::create_directories(GLIDEBAR_SCREENSHOTS_DIR);
        EXPECT_TRUE(server->Screenshot(GLIDEBAR_SCREENSHOTS_DIR "/properties-sheet.png"));
    }
    // Ctrl+Page Down and Up turn the pages, each traced as it shows.
    EXPECT_EQ(sheet->PageLine("Style"), "");
    ASSERT_TRUE(server->Xdotool({"key", "ctrl+Page_Down"}));
    const std::optional<TracedWindow> style = support::WaitForWindow(Trace(), "Glidebar", kWait, 2);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->PageLine("Style").find(" hidden"), std::string::npos) << style->PageLine("Style");
    EXPECT_NE(style->PageLine("General").find(" hidden"), std::string::npos) << style->PageLine("General");
    ASSERT_TRUE(server->Xdotool({"key", "ctrl+Page_Up"}));
    const std::optional<TracedWindow> general = support::WaitForWindow(Trace(), "Glidebar", kWait, 3);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->PageLine("General").find(" hidden"), std::string::npos) << general->PageLine("General");

    Click(*sheet, IDCANCEL);
    const Ended run = Finish(probe, folder / "sheet");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "html unchanged\n") << run.err;
}

}  // namespace
