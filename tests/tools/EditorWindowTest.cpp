/*
 * Scripts the editor window and checks its effects: a step queued on the UI driver runs while
 * DoModal has the window open, presses its buttons and looks at its title, layout and modified
 * mark. The fixture supplies the element in memory, the path of its file and the page options, and
 * the tests compare these with the file on disk once the window has closed. Answers to message
 * boxes and folder dialogs, and steps for nested windows, are queued before the click that brings
 * them up. What was shown or opened is then read from the lists under `headless`. The last test
 * exercises the remembered publishing settings with no window.
 */
#include "tools/glidebar/EditorWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "resources/DialogTemplates.h"
#include "tests/support/Files.h"
#include "tests/support/MenuBuilders.h"
#include "tests/support/RunCli.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiDriver.h"
#include "tools/glidebar/Element.h"

namespace {

using cli::CEditorWindow;
using support::Item;

constexpr int kInlineSvg = 5058;  // the General page's check box

// The window around an element of a fixture menu, on a file in a fresh
// folder, with its publishing settings in a sandbox.
class EditorWindowTest : public testing::Test {
protected:
    // Sets up the element in memory alone: nothing exists at `file` until a test stores the
    // element or the window saves it. The 300 by 60 size is relied on later, by the layout test
    // and by the publish command's "300x60".
    EditorWindowTest() : file(folder / "menu.glb"), element(cli::NewElement()) {
        element->items = {Item(u"Home", u"index.html"), Item(u"Blog", u"blog.html", {Item(u"Post", u"post.html")})};
        page.width = 300;
        page.height = 60;
        page.fontLibrary = GLIDEBAR_FONT_LIBRARY_DIR;
        page.fontAwesome = GLIDEBAR_FONTAWESOME_DIR;
    }

    // Runs the window with `step` acting on it while it is open.
    void Run(CEditorWindow& window, std::function<void(UiDriver&)> step) {
        // Queued first because DoModal returns only after the window has ended. The step is
        // matched by the unmarked title, so a window has to open without the "*" of a changed
        // element.
        ui.OnNextModal(u"menu.glb - Glidebar", std::move(step));
        window.DoModal();
        // A step that never ran would take its expectations with it and the test would pass
        // without checking them; an empty queue shows that it did run.
        EXPECT_EQ(headless::PendingSteps(), 0u);
        EXPECT_TRUE(headless::ScriptErrors().empty());
    }

    // Toggles the inline-SVG check box in the sheet, then ends it with `end`.
    static void ToggleInlineSvg(UiDriver& d, int end) {
        // The sheet's step has to be waiting before the click below, which opens the sheet. `end`
        // is IDOK to accept the toggled box or IDCANCEL to drop it, and is captured by value, so
        // the stored step does not depend on this call's argument.
        d.OnNextModal(u"Glidebar", [end](UiDriver& sheet) {
            sheet.Click(kInlineSvg);
            sheet.Click(end);
        });
        d.Click(cli::kEditorProperties);
    }

    // Gives screen coordinates, so the rectangles of different controls can be compared with each
    // other; take just the width and height where client coordinates are wanted.
    RECT Rect(UiDriver& d, int id) {
        RECT rect;
        d.Control(id)->GetWindowRect(&rect);
        return rect;
    }

    UiDriver ui;
    SettingsSandbox settings;
    // Must stay above `file`, whose initialiser uses it: members are built in the order they are
    // declared, not in the order of the constructor's list.
    support::TempFolder folder;
    const std::string file;
    cli::Element element;
    cli::PageOptions page;
};

TEST_F(EditorWindowTest, ANewFileIsWrittenBySaveAndLoadsBack) {
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        EXPECT_EQ(d.Window()->GetWindowText(), u"menu.glb - Glidebar");
        EXPECT_FALSE(support::FileExists(file));
        d.Click(cli::kEditorSave);
        // Save clears the mark, so the Close that follows has nothing to ask; the empty message
        // box list at the end confirms it.
        EXPECT_FALSE(window.IsModified());
        d.Click(IDCANCEL);
    });
    const cli::Element loaded = cli::LoadElement(file);
    ASSERT_EQ(loaded->items.size(), 2u);
    EXPECT_EQ(loaded->items[1].text, u"Blog");
    ASSERT_EQ(loaded->items[1].children.size(), 1u);
    EXPECT_EQ(loaded->items[1].children[0].url, u"post.html");
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(EditorWindowTest, PropertiesAcceptedWithAChangeMarkTheWindowAndSaveWritesIt) {
    cli::StoreElement(*element, file);
    // The window gets a copy loaded from the file, so the fixture's `element` keeps its original
    // state and the file can be compared with what the window holds.
    const cli::Element edited = cli::LoadElement(file);
    CEditorWindow window(*edited, file, page);
    Run(window, [&](UiDriver& d) {
        ToggleInlineSvg(d, IDOK);
        EXPECT_TRUE(window.IsModified());
        EXPECT_EQ(d.Window()->GetWindowText(), u"menu.glb* - Glidebar");
        EXPECT_EQ(cli::LoadElement(file)->inlineSvg, 0);  // not before Save
        d.Click(cli::kEditorSave);
        EXPECT_FALSE(window.IsModified());
        EXPECT_EQ(d.Window()->GetWindowText(), u"menu.glb - Glidebar");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(cli::LoadElement(file)->inlineSvg, 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(EditorWindowTest, PropertiesCancelledLeaveTheFileByteIdenticalAndCloseAsksNothing) {
    cli::StoreElement(*element, file);
    // Whole bytes are kept rather than single fields, so a difference anywhere in the file would
    // show.
    const std::string before = support::ReadFile(file);
    const cli::Element edited = cli::LoadElement(file);
    CEditorWindow window(*edited, file, page);
    Run(window, [&](UiDriver& d) {
        ToggleInlineSvg(d, IDCANCEL);
        EXPECT_FALSE(window.IsModified());
        d.Click(IDCANCEL);
        // The step goes on after the click that closes the window: the window object is still
        // there to ask, but no longer visible.
        EXPECT_FALSE(d.Window()->IsWindowVisible());
    });
    EXPECT_EQ(support::ReadFile(file), before);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(EditorWindowTest, ClosingWithChangesAsksAndEachAnswerDoesWhatItSays) {
    const struct {
        const char* name;
        int answer;
        bool closes;
        int savedInlineSvg;
    } cases[] = {
        {"yes saves and closes", IDYES, true, 1},
        {"no discards and closes", IDNO, true, 0},
        {"cancel stays open", IDCANCEL, false, 0},
    };
    for (const auto& c : cases) {
        // Stored afresh on each pass, since the "yes" case leaves the file with inlineSvg at 1 and
        // the next case expects to start from 0.
        cli::StoreElement(*element, file);
        const cli::Element edited = cli::LoadElement(file);
        CEditorWindow window(*edited, file, page);
        // The list of message boxes grows over the passes, so its length now is the index of the
        // first box this pass shows.
        const size_t asked = headless::MessageBoxes().size();
        Run(window, [&](UiDriver& d) {
            ToggleInlineSvg(d, IDOK);
            d.AnswerMessageBox(c.answer);
            d.Click(IDCANCEL);
            EXPECT_EQ(d.Window()->IsWindowVisible(), !c.closes) << c.name;
            // Only Yes saves and so clears the mark. After No the window has closed with its
            // change still marked, and after Cancel it is open with the change kept.
            EXPECT_EQ(window.IsModified(), c.answer != IDYES) << c.name;
        });
        // Fatal, because the next line indexes the list at `asked` and would read past its end if
        // no box had been shown.
        ASSERT_GT(headless::MessageBoxes().size(), asked) << c.name;
        const auto& box = headless::MessageBoxes()[asked];
        EXPECT_EQ(box.text, u"Save the changes to menu.glb?") << c.name;
        EXPECT_EQ(box.type, MB_YESNOCANCEL | MB_ICONQUESTION) << c.name;
        EXPECT_EQ(cli::LoadElement(file)->inlineSvg, c.savedInlineSvg) << c.name;
    }
}

TEST_F(EditorWindowTest, ResizingMovesTheElementAndTheButtonsAndTheCanvasDrawsItThere) {
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        const RECT element0 = window.ElementRect();
        EXPECT_EQ(element0.Width(), 300);
        EXPECT_EQ(element0.Height(), 60);
        const RECT close0 = Rect(d, IDCANCEL);
        const RECT properties0 = Rect(d, cli::kEditorProperties);
        const RECT canvas0 = Rect(d, cli::kEditorCanvas);
        RECT client;
        d.Window()->GetClientRect(&client);

        // Growing by 200 and 100 has a different effect on each part: the centred element moves by
        // half, 100 and 50; Close keeps to the bottom right corner and moves by the full amounts;
        // Properties keeps its left edge and moves down by 100; the canvas takes up the whole
        // growth.
        ui::input::Resize(d.Window()->GetSafeHwnd(), client.Width() + 200, client.Height() + 100);
        const RECT element1 = window.ElementRect();
        EXPECT_EQ(element1.left - element0.left, 100);  // stays centred
        EXPECT_EQ(element1.top - element0.top, 50);
        const RECT close1 = Rect(d, IDCANCEL);
        EXPECT_EQ(close1.left - close0.left, 200);
        EXPECT_EQ(close1.top - close0.top, 100);
        const RECT properties1 = Rect(d, cli::kEditorProperties);
        EXPECT_EQ(properties1.left, properties0.left);
        EXPECT_EQ(properties1.top - properties0.top, 100);
        const RECT canvas1 = Rect(d, cli::kEditorCanvas);
        EXPECT_EQ(canvas1.Width() - canvas0.Width(), 200);
        EXPECT_EQ(canvas1.Height() - canvas0.Height(), 100);

        // The canvas paints white, then the element's own drawing at its
        // place.
        CRecordingDC painted;
        ui::input::Paint(d.Control(cli::kEditorCanvas)->GetSafeHwnd(), &painted);
        CRecordingDC expected;
        // `canvas1` is in screen coordinates, so the white area is rebuilt from 0, 0 with its
        // size. ElementRect is already in the canvas's own coordinates and goes to Draw unchanged.
        expected.FillSolidRect(RECT{0, 0, canvas1.Width(), canvas1.Height()}, RGB(255, 255, 255));
        element->Draw(&expected, &element1);
        // Compared as text, so a failure prints the drawing calls that differ, and in order, since
        // white painted after the element would cover it.
        std::vector<std::string> got, want;
        for (const DrawCall& call : painted.Calls()) got.push_back(ToString(call));
        for (const DrawCall& call : expected.Calls()) want.push_back(ToString(call));
        EXPECT_EQ(got, want);

        // Never smaller than the buttons need.
        ui::input::Resize(d.Window()->GetSafeHwnd(), 10, 10);
        // Read again because the window does not take the 10 by 10 it was asked for. The client
        // width has to exceed the span from the left of Properties to the right of Close.
        d.Window()->GetClientRect(&client);
        EXPECT_GT(client.Width(), Rect(d, IDCANCEL).right - Rect(d, cli::kEditorProperties).left);
        d.Click(IDCANCEL);
    });
}

TEST_F(EditorWindowTest, ADoubleClickOnTheElementOpensThePropertiesAndElsewhereNothing) {
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        CWnd* canvas = d.Control(cli::kEditorCanvas);
        const RECT box = window.ElementRect();
        // Two pixels outside the element's top left corner, still on the canvas. No step for a
        // sheet is queued yet, as none should open.
        ui::input::Mouse(canvas->GetSafeHwnd(), WM_LBUTTONDBLCLK, POINT{box.left - 2, box.top - 2});
        EXPECT_FALSE(window.IsModified());
        d.OnNextModal(u"Glidebar", [](UiDriver& sheet) {
            sheet.Click(kInlineSvg);
            sheet.Click(IDOK);
        });
        ui::input::Mouse(canvas->GetSafeHwnd(), WM_LBUTTONDBLCLK, POINT{box.left + 5, box.top + 5});
        EXPECT_TRUE(window.IsModified());
        // The accepted sheet left a change, so Close will ask; No ends the window without writing
        // a file.
        d.AnswerMessageBox(IDNO);
        d.Click(IDCANCEL);
    });
}

TEST_F(EditorWindowTest, PublishWritesWhatThePublishCommandWritesRemembersItAndOpensThePage) {
    // The window publishes the element in memory and the command below reads the file, so both
    // must start from the same content for their pages to match.
    cli::StoreElement(*element, file);
    const std::string out = folder / "site";
    page.id = "Bar7";
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        d.AnswerFolderDialog(platform::FromUtf8(out));
        d.Click(cli::kEditorPublish);
        EXPECT_FALSE(window.IsModified());  // publishing leaves the element as it was
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(headless::OpenedDocuments().size(), 1u);
    EXPECT_EQ(platform::ToUtf8(headless::OpenedDocuments()[0]), out + "/index.html");
    ASSERT_EQ(headless::FolderDialogs().size(), 1u);
    EXPECT_TRUE(headless::MessageBoxes().empty());

    // The command's output is the reference. Its id and size repeat the window's page options, and
    // a change to either side alone would make the pages differ.
    const auto command = support::RunCli({"publish", file, "--out", folder / "command", "--id", "Bar7", "--size",
                                          "300x60"});
    ASSERT_EQ(command.status, 0) << command.err;
    const std::string html = support::ReadFile(out + "/index.html");
    // Checked apart from the equality below, which would also hold if both pages left the id out.
    EXPECT_NE(html.find("Bar7"), std::string::npos);
    EXPECT_EQ(html, support::ReadFile(folder / "command/index.html"));

    const cli::PageOptions remembered = cli::RememberedPublishing();
    // The folder is remembered with a closing slash, although it was chosen without one.
    EXPECT_EQ(remembered.folder, out + "/");
    EXPECT_EQ(remembered.id, "Bar7");
    EXPECT_EQ(remembered.width, 300);
    EXPECT_EQ(remembered.height, 60);
}

TEST_F(EditorWindowTest, TheNextPublishOffersTheLastFolderAndAFailureIsAMessageBox) {
    page.folder = folder / "last/";
    support::WriteFile(folder / "plain", "a file, not a folder");
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        // No folder stands for a cancelled dialog. It publishes nothing and shows no message,
        // which is why two attempts leave a single message box below.
        d.AnswerFolderDialog(std::nullopt);
        d.Click(cli::kEditorPublish);
        // "plain" is a regular file, so no folder can be made inside it and publishing has to
        // fail.
        d.AnswerFolderDialog(platform::FromUtf8(folder / "plain/inside"));
        d.Click(cli::kEditorPublish);
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(headless::FolderDialogs().size(), 2u);
    EXPECT_EQ(platform::ToUtf8(headless::FolderDialogs()[0].initialFolder), folder / "last/");
    EXPECT_TRUE(headless::OpenedDocuments().empty());
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    // rfind from position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(platform::ToUtf8(headless::MessageBoxes()[0].text).rfind("The page could not be published: ", 0), 0u);
    EXPECT_EQ(headless::MessageBoxes()[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(cli::RememberedPublishing().folder, "");  // only a publishing that worked is remembered
}

TEST_F(EditorWindowTest, TheSiteButtonLetsTheItemEditorLinkToThePagesOfAFolder) {
    const std::string site = folder / "site";
    std::filesystem::create_directories(site + "/blog");
    support::WriteFile(site + "/index.html", "<title>Home</title>");
    support::WriteFile(site + "/blog/post.html", "<title>Post</title>");
    CEditorWindow window(*element, file, page);
    Run(window, [&](UiDriver& d) {
        // The site is chosen before the sheet opens, so that the item editor's page picker has
        // pages to list.
        d.AnswerFolderDialog(platform::FromUtf8(site));
        d.Click(cli::kEditorSite);
        // The steps are nested like the windows: each is queued on the driver of the window that
        // opens the next one. They run from the sheet to the item editor to the page picker, then
        // end in the reverse order.
        d.OnNextModal(u"Glidebar", [](UiDriver& sheet) {
            sheet.OnNextModal(u"Add Menu Item", [](UiDriver& editor) {
                editor.Type(itemeditor::kText, u"Start");
                editor.Select(itemeditor::kLinkKindList, u"Page in this project");
                editor.OnNextModal(u"Select Page", [](UiDriver& picker) {
                    // Pages go by their <title> and the folder by its name on disk, so index.html
                    // is listed as Home.
                    EXPECT_EQ(platform::ToUtf8(picker.TreeLabels(pagepicker::kSiteTree)),
                              "Web Site\n  blog\n    Post\n  Home\n");
                    // The double-click both chooses the page and closes the picker; no OK is
                    // pressed here.
                    picker.DoubleClickTreeItem(pagepicker::kSiteTree, {u"Web Site", u"Home"});
                });
                editor.Click(itemeditor::kSelectPage);
                editor.Click(IDOK);
            });
            sheet.Click(5027);  // Add...
            sheet.Click(IDOK);
        });
        d.Click(cli::kEditorProperties);
        EXPECT_TRUE(window.IsModified());
        d.AnswerMessageBox(IDNO);
        d.Click(IDCANCEL);
    });
    // The third item is there despite the No above: accepting the sheet changes the element in
    // memory, and No merely leaves the file unwritten.
    ASSERT_EQ(element->items.size(), 3u);
    EXPECT_EQ(element->items[2].text, u"Start");
    EXPECT_EQ(element->items[2].url, u"./index.html");
}

TEST(EditorSettings, RememberedPublishingRoundTripsAndIgnoresWhatCannotStand) {
    SettingsSandbox settings;
    // With nothing stored yet, the defaults come back.
    EXPECT_EQ(cli::RememberedPublishing().id, cli::PageOptions().id);
    cli::PageOptions options;
    options.folder = "/srv/site/";
    options.id = "Nav-2";
    options.width = 640;
    options.height = 48;
    options.publishFolders = {"pdf|docs", "png|images"};
    cli::RememberPublishing(options);
    const cli::PageOptions back = cli::RememberedPublishing();
    EXPECT_EQ(back.folder, options.folder);
    EXPECT_EQ(back.id, options.id);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 48);
    EXPECT_EQ(back.publishFolders, options.publishFolders);

    const struct {
        const char16_t* entry;
        const char16_t* value;
    } spoiled[] = {{u"ElementId", u"9 lives"}, {u"ElementSize", u"0x48"}, {u"ElementSize", u"640x"},
                   {u"ElementSize", u"640x99999999"}};
    for (const auto& c : spoiled) {
        // Good values are written back first, so the one entry spoiled below is the only bad one
        // in this pass.
        cli::RememberPublishing(options);
        ASSERT_TRUE(ui::WriteProfileString(cli::kEditorSection, c.entry, c.value));
        const cli::PageOptions read = cli::RememberedPublishing();
        const cli::PageOptions defaults;
        // Wrapped in a view so that the text is compared; two plain pointers would be compared by
        // address.
        if (CStringView(c.entry) == u"ElementId") {
            EXPECT_EQ(read.id, defaults.id) << platform::ToUtf8(c.value);
        } else {
            // Width and height fall back together: in "640x" the width can be read and in "0x48"
            // the height can, yet both are expected at their defaults.
            EXPECT_EQ(read.width, defaults.width) << platform::ToUtf8(c.value);
            EXPECT_EQ(read.height, defaults.height) << platform::ToUtf8(c.value);
        }
    }
}

}  // namespace
