// glidebar edit on an X server of the test's own, used as a user does:
// xdotool moves the pointer, clicks and types, and the GTK back-end's trace
// tells where each window and control is. What the user did is read back
// from the saved file with glidebar export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/DialogResize.h"
#include "platform/ui/Dialog.h"
#include "resources/DialogTemplates.h"
#include "tests/support/Files.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServer.h"
#include "tools/glidebar/EditorWindow.h"

namespace {

using support::TracedWindow;
using support::XServer;

// Generous: the windows come up on a loaded machine with two cores.
constexpr int kWait = 30000;

// The site the page links are chosen from: Blog is collapsed at first, so
// the tree's rows are Web Site, Blog, Home, About.
constexpr const char* kSite =
    R"(<site><folder name="Blog"><page name="Post1" url="./post1.html"/></folder>)"
    R"(<page name="Home" url="./index.html" current_page="true"/>)"
    R"(<page name="About" url="./about.html"><bookmark name="team"/></page></site>)";

// The items of `glidebar export`, one a line, without the commas between.
std::vector<std::string> ExportedItems(const std::string& file) {
    const support::Result exported = support::RunCli({"export", file});
    if (exported.status != 0) return {"export failed: " + exported.err};
    const size_t begin = exported.out.find("\"items\": [\n");
    const size_t end = exported.out.find("\n  ],\n", begin);
    if (begin == std::string::npos || end == std::string::npos) return {"no items in: " + exported.out};
    std::vector<std::string> items;
    for (size_t start = begin + 11; start <= end;) {
        const size_t stop = exported.out.find('\n', start);
        std::string line = exported.out.substr(start, stop - start);
        if (line.ends_with(',')) line.pop_back();
        items.push_back(line);
        start = stop + 1;
    }
    return items;
}

std::string Item(const std::string& text, const std::string& url, const std::string& icon,
                 const std::string& textCopy, const std::string& color) {
    return R"(    {"text": ")" + text + R"(", "url": ")" + url + R"(", "target": "", "icon": ")" + icon +
           R"(", "textCopy": ")" + textCopy + R"(", "color": ")" + color + R"(", "children": []})";
}

// The part of a sheet's record that is the page of this title, its lines
// below the page's own; the pages' ids overlap.
TracedWindow Page(const TracedWindow& sheet, const std::string& title) {
    TracedWindow page{sheet.xid, {}};
    const std::string head = "Dialog 0 \"" + title + "\" (";
    size_t depth = std::string::npos;
    for (const std::string& line : sheet.lines) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        if (depth == std::string::npos) {
            if (line.compare(indent, head.size(), head) == 0) depth = indent;
        } else if (indent <= depth) {
            break;
        } else {
            page.lines.push_back(line);
        }
    }
    return page;
}

// Every control the template names lies where the template puts it: the
// left and top edges in dialog units, mapped to pixels by the scale and
// origin of the two controls furthest apart, within the rounding of both.
// Spin buttons move to their buddies' edges and are left out.
void ExpectPlacedAsTemplate(const TracedWindow& record, const ui::DialogTemplate& dialog) {
    struct Placed {
        int id;
        int units;
        int pixels;
    };
    std::vector<Placed> xs, ys;
    for (const ui::DialogItem& item : dialog.items) {
        if (item.id <= 0 || item.kind == ui::WindowKind::UpDown) continue;
        const std::optional<RECT> rect = record.Rect(item.id);
        ASSERT_TRUE(rect) << "control " << item.id << " is not in the record";
        xs.push_back({item.id, item.rect.x, int(rect->left)});
        ys.push_back({item.id, item.rect.y, int(rect->top)});
    }
    for (const auto* axis : {&xs, &ys}) {
        const auto [low, high] = std::minmax_element(axis->begin(), axis->end(),
                                                     [](const Placed& a, const Placed& b) { return a.units < b.units; });
        ASSERT_LT(low->units, high->units);
        const double scale = double(high->pixels - low->pixels) / (high->units - low->units);
        for (const Placed& placed : *axis) {
            const double expected = low->pixels + (placed.units - low->units) * scale;
            EXPECT_NEAR(placed.pixels, expected, 1.5)
                << "control " << placed.id << (axis == &xs ? " left" : " top") << " of " << record.lines.front();
        }
    }
}

// One glidebar edit process with a trace of its own.
class Editor {
public:
    Editor(const XServer& server, const support::TempFolder& folder, const std::string& name)
        : file(folder / (name + ".glb")),
          title(name + ".glb - Glidebar"),
          trace(folder / (name + ".trace")),
          out(folder / (name + ".out")),
          process(Start(server, folder, file, trace, out)) {}

    // The nth record of a window of this title in the trace.
    std::optional<TracedWindow> Window(const std::string& title, int nth = 1) const {
        return support::WaitForWindow(trace, title, kWait, nth);
    }
    // The sheet's record once it shows this page.
    std::optional<TracedWindow> SheetShowing(const std::string& page) const {
        for (int nth = 1;; ++nth) {
            std::optional<TracedWindow> sheet = Window("Glidebar", nth);
            if (!sheet) return std::nullopt;
            const std::string line = sheet->PageLine(page);
            if (!line.empty() && line.find(" hidden") == std::string::npos) return sheet;
        }
    }
    bool Closed(const TracedWindow& window) const { return support::WaitForClosed(trace, window.xid, kWait); }
    // The exit status, once the process has ended; what it printed is in
    // `Output()`.
    std::optional<int> Ended() { return process ? process->Wait(kWait) : std::nullopt; }
    std::string Output() const { return support::ReadFile(out); }

    const std::string file;
    const std::string title;  // of its window
    const std::string trace;

private:
    static std::optional<CProcess> Start(const XServer& server, const support::TempFolder& folder,
                                         const std::string& file, const std::string& trace, const std::string& out) {
        std::vector<std::string> environment = server.Environment();
        environment.push_back("GLIDEBAR_UI_TRACE=" + trace);
        // The item editor's history and the page picker's folder stay in
        // the test's folder.
        environment.push_back("XDG_CONFIG_HOME=" + folder / "config");
#ifdef GLIDEBAR_GTK_LSAN_OPTIONS
        environment.push_back("LSAN_OPTIONS=" GLIDEBAR_GTK_LSAN_OPTIONS);
#endif
        return CProcess::Start(
            CProcess::Setup{{GLIDEBAR_CLI, "edit", file, "--site", folder / "site.xml"}, environment, out, out, ""});
    }

    const std::string out;
    std::optional<CProcess> process;
};

class EditOnScreen : public testing::Test {
protected:
    void SetUp() override {
        server = XServer::Start();
        ASSERT_NE(server, nullptr) << "Xvfb did not start";
        support::WriteFile(folder / "site.xml", kSite);
        // From a known place, since xdotool's mousemove --sync waits for
        // ever when the pointer is already where it is sent.
        ASSERT_TRUE(server->Xdotool({"mousemove", "0", "0"}));
    }

    // A fixture stream made from the JSON form.
    void MakeElement(const std::string& name, const std::string& json) const {
        support::WriteFile(folder / (name + ".json"), json);
        const support::Result made = support::RunCli({"import", folder / (name + ".json"), folder / (name + ".glb")});
        ASSERT_EQ(made.status, 0) << made.err;
    }

    void MoveTo(POINT at) {
        if (at.x == pointer.x && at.y == pointer.y) return;
        ASSERT_TRUE(server->MoveTo(at));
        pointer = at;
    }
    void Click(POINT at) {
        MoveTo(at);
        ASSERT_TRUE(server->Xdotool({"click", "1"}));
    }
    void Click(const TracedWindow& window, int id) {
        const std::optional<POINT> at = window.Centre(id);
        ASSERT_TRUE(at) << "no control " << id << " in " << window.lines.front();
        Click(*at);
    }
    void Keys(const std::vector<std::string>& keys) const {
        std::vector<std::string> args{"key", "--delay", "50"};
        args.insert(args.end(), keys.begin(), keys.end());
        ASSERT_TRUE(server->Xdotool(args));
    }
    // Clicks into an edit and types over what it held.
    void TypeInto(const TracedWindow& window, int id, const std::string& text) {
        Click(window, id);
        Keys({"ctrl+a", "BackSpace"});
        ASSERT_TRUE(server->Xdotool({"type", "--delay", "30", text}));
    }

    // The editor's window; then a double-click on the element, in the
    // middle of the canvas, opens the sheet.
    void OpenSheet(const Editor& editor, std::optional<TracedWindow>& main, std::optional<TracedWindow>& sheet) {
        main = editor.Window(editor.title);
        ASSERT_TRUE(main) << editor.Output();
        const std::optional<POINT> element = main->Centre(cli::kEditorCanvas);
        ASSERT_TRUE(element);
        MoveTo(*element);
        ASSERT_TRUE(server->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
        sheet = editor.Window("Glidebar");
        ASSERT_TRUE(sheet) << editor.Output();
    }

    // Close, and the program ends, asking nothing.
    void Close(Editor& editor, const TracedWindow& main) {
        Click(main, IDCANCEL);
        EXPECT_EQ(editor.Ended(), 0) << editor.Output();
    }

    // The difference between the lightest and the darkest grey the screen
    // shows in the rectangle, 0 to 255.
    int ContrastIn(const RECT& rect) const {
        const std::string raw = folder / "screen.gray";
        if (!server->Run({"import", "-window", "root", "-depth", "8", "gray:" + raw}, kWait)) return -1;
        const std::string pixels = support::ReadFile(raw);
        // The X server's one screen is 1280 pixels wide.
        int lightest = 0, darkest = 255;
        for (long y = rect.top; y < rect.bottom; ++y) {
            for (long x = rect.left; x < rect.right; ++x) {
                const size_t at = size_t(y) * 1280 + size_t(x);
                if (at >= pixels.size()) return -1;
                lightest = std::max(lightest, int(uint8_t(pixels[at])));
                darkest = std::min(darkest, int(uint8_t(pixels[at])));
            }
        }
        return lightest - darkest;
    }

    void Screenshot(const std::string& name) const {
        std::filesystem::create_directories(GLIDEBAR_SCREENSHOTS_DIR);
        EXPECT_TRUE(server->Screenshot(GLIDEBAR_SCREENSHOTS_DIR "/" + name)) << name;
    }

    std::unique_ptr<XServer> server;
    support::TempFolder folder;
    POINT pointer{0, 0};
};

// The colour popup's grid cell at this row and column, in root coordinates,
// from the popup's rectangle alone: 14 columns of cells `box` wide with a
// margin of box / 9 around them; above the grid the default box, below it
// the "More Colors" box, both one text line high.
POINT ColourCell(const RECT& popup, int row, int column) {
    const int margin = popup.Width() / 128;  // the width is 2 margins and 14 cells of 9 margins
    const int box = 9 * margin;
    // Height: 10 rows, 8 margins and two text lines.
    const int line = (popup.Height() - 10 * box - 8 * margin) / 2;
    const int gridTop = popup.top + line + 3 * margin;
    return POINT{popup.left + margin + column * box + box / 2, gridTop + row * box + box / 2};
}

TEST_F(EditOnScreen, AnItemMadeWithTheMouseAndKeysIsSavedWithItsIconColourAndPage) {
    MakeElement("menu", R"({"items": [{"text": "Home", "url": "./index.html", "color": "#123456"}]})");
    Editor editor(*server, folder, "menu");
    std::optional<TracedWindow> main, sheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheet(editor, main, sheet));
    EXPECT_NE(sheet->Line(generalpage::kMenuTree).find("nodes=2"), std::string::npos)
        << sheet->Line(generalpage::kMenuTree);
    ExpectPlacedAsTemplate(Page(*sheet, "General"), GeneralPageTemplate());
    Screenshot("general-page.png");

    Click(*sheet, generalpage::kAdd);
    const std::optional<TracedWindow> item = editor.Window("Add Menu Item");
    ASSERT_TRUE(item);
    EXPECT_NE(item->Line(itemeditor::kText).find("\"Item1\""), std::string::npos) << item->Line(itemeditor::kText);
    ExpectPlacedAsTemplate(*item, ItemEditorTemplate());
    TypeInto(*item, itemeditor::kText, "News");

    // The icon list drops down; two rows below "(none)" is "adjust".
    Click(*item, itemeditor::kIconList);
    const std::optional<std::string> list = support::WaitForLine(editor.trace, "list ", kWait);
    ASSERT_TRUE(list);
    EXPECT_NE(list->find(" of 5065 "), std::string::npos) << *list;
    Screenshot("icon-list.png");
    Keys({"Down", "Down", "Return"});
    ASSERT_TRUE(support::WaitForClosed(editor.trace, support::XidOf(*list), kWait));

    // The colour popup opens under its button; Red is row 4, column 5.
    Click(*item, itemeditor::kColor);
    const std::optional<TracedWindow> popup = editor.Window("");
    ASSERT_TRUE(popup);
    const std::optional<RECT> grid = popup->Rect(0);
    const std::optional<RECT> button = item->Rect(itemeditor::kColor);
    ASSERT_TRUE(grid && button);
    EXPECT_EQ(grid->left, button->left);
    EXPECT_EQ(grid->top, button->bottom);
    Screenshot("item-editor-colour-popup.png");
    Click(ColourCell(*grid, 4, 5));
    ASSERT_TRUE(editor.Closed(*popup));

    // A new item starts as a page link: Select opens the page picker.
    Click(*item, itemeditor::kSelectPage);
    const std::optional<TracedWindow> picker = editor.Window("Select Page");
    ASSERT_TRUE(picker);
    ExpectPlacedAsTemplate(*picker, PagePickerTemplate());
    // The size grip shows its ridges in the corner, where the buttons do
    // not reach, not only the dialog's face.
    const std::optional<RECT> grip = picker->Rect(CDialogResize::kGripperId);
    ASSERT_TRUE(grip);
    EXPECT_GT(ContrastIn(RECT{grip->right - 8, grip->bottom - 8, grip->right, grip->bottom}), 48);
    const std::optional<RECT> tree = picker->Rect(pagepicker::kSiteTree);
    ASSERT_TRUE(tree);
    Click(POINT{tree->left + 20, tree->bottom - 10});
    Keys({"Home", "Down", "Down", "Down"});
    Screenshot("page-picker.png");
    Click(*picker, IDOK);
    ASSERT_TRUE(editor.Closed(*picker));

    Click(*item, IDOK);
    ASSERT_TRUE(editor.Closed(*item));
    Click(*sheet, IDOK);
    ASSERT_TRUE(editor.Closed(*sheet));
    // The element drawn with the new item.
    Screenshot("editor-window.png");
    const std::string before = support::ReadFile(editor.file);
    Click(*main, cli::kEditorSave);
    ASSERT_TRUE(support::WaitForChange(editor.file, before, kWait));
    // Saved, so Close asks nothing.
    Close(editor, *main);
    EXPECT_EQ(ExportedItems(editor.file), (std::vector<std::string>{
                                              Item("Home", "./index.html", "", "", "#123456"),
                                              Item("News", "./about.html", "adjust", "News", "#FF0000"),
                                          }));
}

// Changes on both pages, then Cancel: the element is as it was, so Close
// asks nothing and the file keeps its bytes.
TEST_F(EditOnScreen, CancelLeavesTheFileAsItWas) {
    MakeElement("menu", R"({"items": [{"text": "One"}, {"text": "Two", "children": [{"text": "Three"}]}]})");
    const std::string before = support::ReadFile(folder / "menu.glb");
    Editor editor(*server, folder, "menu");
    std::optional<TracedWindow> main, sheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheet(editor, main, sheet));

    // The first item goes.
    Click(*sheet, generalpage::kMenuTree);
    Keys({"Home", "Down"});
    Click(*sheet, generalpage::kDelete);

    // The Style page by the keyboard from the General page's tab, at the
    // tab strip's left; the sheet is traced again when it shows a page.
    const std::optional<RECT> tabs = sheet->Rect(AFX_IDC_TAB_CONTROL);
    ASSERT_TRUE(tabs);
    Click(POINT{tabs->left + 20, tabs->top + 10});
    Keys({"Right"});
    const std::optional<TracedWindow> style = editor.SheetShowing("Style");
    ASSERT_TRUE(style);
    // The General page, hidden now, holds Menu, Two and Three.
    EXPECT_NE(style->Line(generalpage::kMenuTree).find("nodes=3"), std::string::npos)
        << style->Line(generalpage::kMenuTree);
    ASSERT_NE(style->Line(stylepage::kBorderWidth), "");
    EXPECT_EQ(style->Line(stylepage::kBorderWidth).find("hidden"), std::string::npos);
    // The element's "Arial", or where no Arial is installed the face it is
    // drawn with, shows in the font list.
    EXPECT_EQ(style->Line(stylepage::kFontList).find("sel=-1"), std::string::npos) << style->Line(stylepage::kFontList);
    ExpectPlacedAsTemplate(Page(*style, "Style"), StylePageTemplate());
    TypeInto(*style, stylepage::kBorderWidth, "5000");
    Screenshot("style-page.png");

    Click(*style, IDCANCEL);
    ASSERT_TRUE(editor.Closed(*sheet));
    Close(editor, *main);
    EXPECT_EQ(support::ReadFile(editor.file), before);
}

// Close with a change made asks whether to save it: No leaves the file's
// bytes, Yes writes the change. The question is the toolkit's own message
// dialog, traced with its rectangle only: Yes, No and Cancel share its
// bottom row in that order.
TEST_F(EditOnScreen, ClosingWithAChangeAsksWhetherToSaveIt) {
    const struct {
        const char* answer;
        int column;  // of the three buttons
        std::vector<std::string> items;
    } cases[] = {
        {"No", 1, {Item("One", "", "", "", "automatic"), Item("Two", "", "", "", "automatic")}},
        {"Yes", 0, {Item("Two", "", "", "", "automatic")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MakeElement(c.answer, R"({"items": [{"text": "One"}, {"text": "Two"}]})");
        Editor editor(*server, folder, c.answer);
        std::optional<TracedWindow> main, sheet;
        ASSERT_NO_FATAL_FAILURE(OpenSheet(editor, main, sheet));
        Click(*sheet, generalpage::kMenuTree);
        Keys({"Home", "Down"});
        Click(*sheet, generalpage::kDelete);
        Click(*sheet, IDOK);
        ASSERT_TRUE(editor.Closed(*sheet));

        Click(*main, IDCANCEL);
        const std::optional<std::string> question = support::WaitForLine(editor.trace, "native ", kWait);
        ASSERT_TRUE(question);
        const std::optional<RECT> box = support::RectOf(*question);
        ASSERT_TRUE(box) << *question;
        Click(POINT{box->left + box->Width() * (2 * c.column + 1) / 6, box->bottom - 12});
        EXPECT_EQ(editor.Ended(), 0) << editor.Output();
        EXPECT_EQ(ExportedItems(editor.file), c.items);
    }
}

// Copy in one editor and Paste in another: the first must still run, since
// the clipboard's contents are its to give.
TEST_F(EditOnScreen, CopyInOneEditorAndPasteInAnotherCarryTheTopLevelOver) {
    MakeElement("from", R"({"items": [{"text": "Alpha", "url": "http://a.example/", "icon": "home", "color": "#123456"},)"
                        R"( {"text": "Beta", "children": [{"text": "Sub"}]}]})");
    MakeElement("to", R"({"items": [{"text": "Old"}]})");

    Editor from(*server, folder, "from");
    std::optional<TracedWindow> fromMain, fromSheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheet(from, fromMain, fromSheet));
    Click(*fromSheet, generalpage::kCopy);
    // The sheet closes after the click on Copy has been handled.
    Click(*fromSheet, IDCANCEL);
    ASSERT_TRUE(from.Closed(*fromSheet));

    Editor to(*server, folder, "to");
    std::optional<TracedWindow> toMain, toSheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheet(to, toMain, toSheet));
    const std::string paste = toSheet->Line(generalpage::kPaste);
    ASSERT_NE(paste, "");
    EXPECT_EQ(paste.find("disabled"), std::string::npos) << paste;
    Click(*toSheet, generalpage::kPaste);
    Click(*toSheet, IDOK);
    ASSERT_TRUE(to.Closed(*toSheet));
    // Save by its mnemonic, the pointer over the editor.
    const std::string before = support::ReadFile(to.file);
    MoveTo(*toMain->Centre(cli::kEditorCanvas));
    Keys({"alt+s"});
    // The button takes the keyboard and pointer for a moment when its
    // mnemonic presses it, as a click would not: Close waits for the save.
    ASSERT_TRUE(support::WaitForChange(to.file, before, kWait));
    Close(to, *toMain);
    // The top level without its colours and sub-items.
    EXPECT_EQ(ExportedItems(to.file), (std::vector<std::string>{
                                          Item("Alpha", "http://a.example/", "home", "", "automatic"),
                                          Item("Beta", "", "", "", "automatic"),
                                      }));

    Close(from, *fromMain);
}

}  // namespace
