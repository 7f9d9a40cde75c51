/*
 * Shows one element in a resizable dialog where the user can edit, save and publish it. The
 * element is held by reference and edited in place, and its serialized bytes are the measure of
 * change: an edit compares them before and after, and Changed compares them with the bytes of the
 * last save to set the flag and the title. Layout places the controls from the client size, while
 * the canvas asks the window where to draw. Publishing works on a copy and keeps its options in
 * the settings store.
 */
#include "tools/glidebar/EditorWindow.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

#include "platform/Archive.h"
#include "platform/CairoDC.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Settings.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"
#include "tools/glidebar/SiteFolder.h"

namespace cli {
namespace {

// In dialog units: the margin around everything, a button and the gap
// between buttons.
constexpr int kMargin = 7;
constexpr int kButtonCx = 60;
constexpr int kButtonCy = 14;
constexpr int kGap = 4;

// The smallest window holds the five buttons; the canvas takes the rest.
const ui::DialogTemplate& EditorTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for each window.
    static const ui::DialogTemplate editor = [] {
        ui::DialogTemplate t;
        t.id = 0;
        t.title = u"Glidebar";
        // Comes to 5 * 60 + 4 * 4 + 2 * 7 = 330 units. The fourth button ends at 7 + 3 * 64 + 60 =
        // 259 and Close starts at 330 - 7 - 60 = 263, one gap further on.
        t.cx = 5 * kButtonCx + 4 * kGap + 2 * kMargin;
        t.cy = 80;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
        const int y = t.cy - kMargin - kButtonCy;
        t.items = {
            {kEditorProperties, ui::WindowKind::Button, u"&Properties...", {kMargin, y, kButtonCx, kButtonCy},
             BS_DEFPUSHBUTTON | WS_TABSTOP},
            {kEditorPublish, ui::WindowKind::Button, u"P&ublish...",
             {kMargin + kButtonCx + kGap, y, kButtonCx, kButtonCy}, WS_TABSTOP},
            {kEditorSave, ui::WindowKind::Button, u"&Save", {kMargin + 2 * (kButtonCx + kGap), y, kButtonCx, kButtonCy},
             WS_TABSTOP},
            {kEditorSite, ui::WindowKind::Button, u"S&ite...",
             {kMargin + 3 * (kButtonCx + kGap), y, kButtonCx, kButtonCy}, WS_TABSTOP},
            {IDCANCEL, ui::WindowKind::Button, u"Close", {t.cx - kMargin - kButtonCx, y, kButtonCx, kButtonCy},
             WS_TABSTOP},
        };
        return t;
    }();
    return editor;
}

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
CString FileName(const std::string& path) { return ToText(path.substr(path.rfind('/') + 1)); }

}  // namespace

PageOptions RememberedPublishing() {
    PageOptions options;
    options.folder = Utf8(ui::GetProfileString(kEditorSection, u"PublishFolder"));
    // An id or size that fails its check leaves the default of PageOptions in place; the folder is
    // taken as stored.
    if (const std::string id = Utf8(ui::GetProfileString(kEditorSection, u"ElementId")); IsPlainId(id))
        options.id = id;
    if (const auto size = ReadSize(Utf8(ui::GetProfileString(kEditorSection, u"ElementSize"))))
        std::tie(options.width, options.height) = *size;
    // One "EXT|SUB" rule a line.
    const std::string rules = Utf8(ui::GetProfileString(kEditorSection, u"PublishFolderRules"));
    for (size_t start = 0; start < rules.size();) {
        // Capping at the size handles a last line without a newline. For a rule of 3 characters,
        // an empty line and another rule of 3, start goes 0, 4, 5, 9: the empty line adds nothing
        // and 9 ends the loop.
        const size_t end = std::min(rules.find('\n', start), rules.size());
        if (end > start) options.publishFolders.push_back(rules.substr(start, end - start));
        start = end + 1;
    }
    return options;
}

void RememberPublishing(const PageOptions& options) {
    std::string rules;
    // The newline goes between rules and not after the last, the form RememberedPublishing splits
    // again.
    for (const std::string& rule : options.publishFolders) rules += (rules.empty() ? "" : "\n") + rule;
    ui::WriteProfileString(kEditorSection, u"PublishFolder", ToText(options.folder));
    ui::WriteProfileString(kEditorSection, u"ElementId", ToText(options.id));
    ui::WriteProfileString(kEditorSection, u"ElementSize",
                           ToText(std::to_string(options.width) + "x" + std::to_string(options.height)));
    ui::WriteProfileString(kEditorSection, u"PublishFolderRules", ToText(rules));
}

// ---- The canvas ---------------------------------------------------------------

void CEditorCanvas::OnPaint() {
    PAINTSTRUCT paint;
    if (CDC* dc = BeginPaint(&paint)) {
        RECT client;
        GetClientRect(&client);
        dc->FillSolidRect(client, RGB(255, 255, 255));
        const RECT box = editor.ElementRect();
        editor.element.Draw(dc, &box);
    }
    // Called even when BeginPaint gave no device context, so the two calls stay paired.
    EndPaint(&paint);
}

void CEditorCanvas::OnLButtonDblClk(UINT, POINT point) {
    if (PtInRect(editor.ElementRect(), point)) editor.EditProperties();
}

// ---- The window ---------------------------------------------------------------

CEditorWindow::CEditorWindow(CTesselExtension& element, std::string file, PageOptions page)
    : CDialog(EditorTemplate()), element(element), file(std::move(file)), page(std::move(page)), saved(Stream()) {
    // The parameter page has been moved from and hides the member, so this-> is needed to read the
    // real size.
    const RECT box{0, 0, this->page.width, this->page.height};
    element.Move(&box);
}

// The handlers use the members, so the window goes before they do.
CEditorWindow::~CEditorWindow() { DestroyWindow(); }

// The constructor calls this while members are still being initialised, to fill saved, so it must
// not touch members declared after that one, such as canvas.
std::string CEditorWindow::Stream() const {
    CArchive archive;
    element.Serialize(archive);
    return archive.Bytes();
}

RECT CEditorWindow::ElementRect() const {
    RECT client;
    canvas.GetClientRect(&client);
    RECT margin{0, 0, kMargin, kMargin};
    MapDialogRect(&margin);
    // An element 300 wide in a canvas 800 wide starts at 250. One 1000 wide would start at -100,
    // so the margin wins and the overflow falls on the right.
    const int left = std::max(int(margin.right), int(client.Width() - page.width) / 2);
    const int top = std::max(int(margin.bottom), int(client.Height() - page.height) / 2);
    return RECT{left, top, left + page.width, top + page.height};
}

CString CEditorWindow::Title() const { return FileName(file) + (modified ? u"*" : u"") + u" - Glidebar"; }

bool CEditorWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    // Starts at 1 by 1 pixel because Layout gives the canvas its real bounds below.
    canvas.Create(u"GlidebarCanvas", u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, this, kEditorCanvas);
    // Room for the element with a margin on each side inside the canvas,
    // within the screen.
    RECT units{kMargin, kMargin, 2 * kMargin + kButtonCy, 0};
    MapDialogRect(&units);
    RECT smallest{0, 0, GetTemplate().cx, GetTemplate().cy};
    MapDialogRect(&smallest);
    const int screenCx = GetSystemMetrics(SM_CXSCREEN);
    const int screenCy = GetSystemMetrics(SM_CYSCREEN);
    // Four margins: on each side one between window and canvas and one between canvas and element.
    const int cx = std::clamp(page.width + 4 * int(units.left), int(smallest.right), std::max(1, screenCx * 9 / 10));
    const int cy = std::clamp(page.height + 4 * int(units.top) + int(units.right), int(smallest.bottom),
                              std::max(1, screenCy * 9 / 10));
    SetWindowPos(nullptr, std::max(0, (screenCx - cx) / 2), std::max(0, (screenCy - cy) / 2), cx, cy, SWP_NOZORDER);
    RECT client;
    GetClientRect(&client);
    // Called directly, so the canvas gets its bounds whether or not the resize above sent a size
    // message.
    Layout(client.Width(), client.Height());
    SetWindowText(Title());
    return true;
}

void CEditorWindow::Layout(int cx, int cy) {
    if (GetDlgItem(IDCANCEL) == nullptr) return;  // before the controls are made
    // Not a rectangle but four lengths to convert: MapDialogRect scales left and right by the
    // horizontal unit, top and bottom by the vertical one.
    RECT units{kMargin, kMargin, kButtonCx, kButtonCy};
    MapDialogRect(&units);
    RECT gap{kGap, 0, 0, 0};
    MapDialogRect(&gap);
    const int margin = units.left;
    const int buttonCx = units.right;
    const int buttonCy = units.bottom;
    const int top = units.top;
    const int y = cy - top - buttonCy;
    int x = margin;
    for (const int id : {kEditorProperties, kEditorPublish, kEditorSave, kEditorSite}) {
        GetDlgItem(id)->MoveWindow(RECT{x, y, x + buttonCx, y + buttonCy});
        x += buttonCx + int(gap.left);
    }
    GetDlgItem(IDCANCEL)->MoveWindow(RECT{cx - margin - buttonCx, y, cx - margin, y + buttonCy});
    // The canvas is created after the base class's OnInitDialog, so the buttons can exist before
    // it does.
    if (canvas.GetSafeHwnd() != nullptr) {
        // The max calls keep a very small window from turning the rectangle inside out; it shrinks
        // to nothing instead. With a height of 200, a margin of 10 and buttons 20 high, y is 170
        // and the canvas runs from 10 to 160.
        canvas.MoveWindow(RECT{margin, top, std::max(margin, cx - margin), std::max(top, y - top)});
        canvas.Invalidate();
    }
}

void CEditorWindow::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout(cx, cy);
}

void CEditorWindow::OnGetMinMaxInfo(MINMAXINFO* info) {
    RECT smallest{0, 0, GetTemplate().cx, GetTemplate().cy};
    MapDialogRect(&smallest);
    info->ptMinTrackSize = POINT{smallest.right, smallest.bottom};
}

bool CEditorWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case kEditorProperties: EditProperties(); return true;
            case kEditorPublish: Publish(); return true;
            case kEditorSave: Save(); return true;
            case kEditorSite: ChooseSite(); return true;
            default: break;
        }
    }
    // Close is not handled above; its IDCANCEL goes to the base class with the other commands.
    return CDialog::OnCommand(wParam, lParam);
}

void CEditorWindow::Changed() {
    // Recomputed rather than just set, so changing a property back by hand also clears the mark.
    modified = Stream() != saved;
    SetWindowText(Title());
    canvas.Invalidate();
}

void CEditorWindow::EditProperties() {
    // Comparing streams makes the outcome independent of how the properties sheet was closed.
    const std::string before = Stream();
    element.Properties(this);
    if (Stream() != before) Changed();
}

bool CEditorWindow::Save() {
    try {
        StoreElement(element, file);
    } catch (const std::exception& error) {
        AfxMessageBox(ToText(error.what()), MB_OK | MB_ICONERROR);
        return false;
    }
    // The baseline moves only after the store succeeded. A failed save leaves the window marked as
    // modified, and OnCancel relies on the false result.
    saved = Stream();
    Changed();
    return true;
}

void CEditorWindow::Publish() {
    CFolderDialog folder(u"Publish the page to", ToText(page.folder), this);
    if (folder.DoModal() != IDOK) return;
    // Takes along the site structure from ChooseSite. Being a copy, it leaves page untouched if
    // publishing fails.
    PageOptions options = page;
    options.folder = platform::WithTrailingSlash(Utf8(folder.GetFolderPath()));
    try {
        // A copy takes the page's context (its id, box, breakpoint), so the
        // element edited stays as it is.
        const Element copy = NewElement();
        // Loads from the element in memory and not from the file, so unsaved edits are published
        // too.
        CArchive stream(Stream());
        copy->Serialize(stream);
        const std::vector<std::string> written = PublishPage(*copy, options);
        page.folder = options.folder;
        RememberPublishing(options);
        // Opens the last path returned, so the order of PublishPage's list matters here.
        ui::OpenDocument(ToText(written.back()));
    } catch (const std::exception& error) {
        AfxMessageBox(u"The page could not be published: " + ToText(error.what()), MB_OK | MB_ICONERROR);
    }
}

void CEditorWindow::ChooseSite() {
    CFolderDialog folder(u"Link to the pages of", {}, this);
    if (folder.DoModal() != IDOK) return;
    page.siteStructure = SiteStructureFromFolder(Utf8(folder.GetFolderPath()));
    element.SetSiteStructure(ToText(page.siteStructure).c_str());
}

void CEditorWindow::OnCancel() {
    if (modified) {
        switch (AfxMessageBox(u"Save the changes to " + FileName(file) + u"?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                // A failed save keeps the window open, so the edits are not lost.
                if (!Save()) return;
                break;
            case IDNO: break;
            default: return;
        }
    }
    CDialog::OnCancel();
}

}  // namespace cli
