/*
 * Answers the UI layer's back-end calls from one in-process State instead of a display. Backend
 * hands out a function table whose entries look that State up through The() at each call, so the
 * setters and Reset take effect without rebuilding the table. A test queues steps first; dialogs
 * and message boxes then take them from the front of the script as they open, and the requests
 * made of common dialogs and message boxes are kept for reading afterwards. Dump stands apart from
 * the script: it walks the window tree and prints one line of text per window.
 */
#include "platform/headless/Headless.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <set>
#include <variant>

#include "platform/CairoDC.h"
#include "platform/ui/Dialog.h"

namespace headless {
namespace {

// An empty function throws std::bad_function_call when run, which RunModal records like any other
// exception from a step.
struct DialogStep {
    std::function<void(HWND)> run;
};
struct FileAnswer {
    std::optional<CString> path;
};
struct FolderAnswer {
    std::optional<CString> path;
};
// The optional keeps a cancelled dialog apart from a choice of black, whose COLORREF is 0.
struct ColorAnswer {
    std::optional<COLORREF> color;
};
struct MessageBoxAnswer {
    int result;
};
using Step = std::variant<DialogStep, FileAnswer, ColorAnswer, MessageBoxAnswer, FolderAnswer>;

// Indexed by the variant's alternative, so the names must stand in the order of Step's types: a
// FolderAnswer has index 4 and gives "a folder dialog". A type added to Step needs its name at the
// same position, or the index runs past the array.
const char* StepName(const Step& step) {
    static const char* const names[] = {"a dialog", "a file dialog", "a colour dialog", "a message box",
                                         "a folder dialog"};
    return names[step.index()];
}

// The member defaults are the starting state, because Reset assigns a fresh State{}. A new field
// needs its default here.
struct State {
    int dpi = 96;
    int screenCx = 1920;
    int screenCy = 1080;
    // Keyed by format, but setClipboard replaces the whole map, so it holds at most one entry.
    std::map<UINT, std::vector<uint8_t>> clipboard;
    std::deque<Step> script;
    std::vector<std::string> errors;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<CString> documents;
    std::vector<ui::FileDialogRequest> fileDialogs;
    std::vector<ui::ColorDialogRequest> colorDialogs;
    std::vector<ui::FolderDialogRequest> folderDialogs;
    // Windows awaiting a repaint. Being a set, it folds repeated invalidations of one window into
    // a single Paint at the next update.
    std::set<HWND> invalid;
};

State& The() {
    static State* state = new State;  // windows may outlive static destruction order
    return *state;
}

// The next step when it is of the kind T; a step of another kind is
// dropped as an error, so the rest of the script stays in order.
template <typename T>
std::optional<T> Take(const char* opened) {
    auto& script = The().script;
    // Running out of steps is not an error; the caller treats the empty result as a cancel.
    if (script.empty()) return std::nullopt;
    // The step leaves the queue before the caller acts on it, so a dialog opened from inside a
    // running step finds the following step at the front.
    Step step = std::move(script.front());
    script.pop_front();
    if (T* wanted = std::get_if<T>(&step)) return std::move(*wanted);
    The().errors.push_back(std::string(opened) + " opened where the script expected " + StepName(step));
    return std::nullopt;
}

// Returns as soon as the step has run, whether or not the step closed the dialog.
void RunModal(HWND dialog) {
    std::optional<DialogStep> step = Take<DialogStep>("a dialog");
    if (!step) return;
    // An exception from a step stops here and becomes a script error, so it does not unwind
    // through the code that opened the dialog.
    try {
        step->run(dialog);
    } catch (const std::exception& error) {
        The().errors.push_back(std::string("a dialog's step threw: ") + error.what());
    } catch (...) {
        The().errors.push_back("a dialog's step threw");
    }
}

int MessageBox(HWND, CStringView text, CStringView caption, UINT type) {
    int answer = 0;
    auto& script = The().script;
    // The front is looked at before it is taken, because Take would drop a step of another kind.
    // With only a dialog step queued, an MB_YESNO box answers IDNO, adds no script error and
    // leaves that step for the next dialog.
    if (!script.empty() && std::holds_alternative<MessageBoxAnswer>(script.front())) {
        answer = Take<MessageBoxAnswer>("a message box")->result;
    } else {
        // The low four bits of the type select the buttons; icon and other flags lie above them.
        // MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 4, MB_YESNO, and so answers IDNO.
        const UINT buttons = type & 0xF;
        answer = buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
    }
    The().messageBoxes.push_back(MessageBoxRecord{CString(text), CString(caption), type, answer});
    return answer;
}

// A common dialog: noted, then answered by the next step when it is one for
// it; cancelled otherwise.
template <typename Answer, typename Request, typename Value>
bool Choose(std::vector<Request>& requests, const Request& request, const char* opened,
            std::optional<Value> Answer::*answer, Value& chosen) {
    // Recorded before the script is consulted, so a cancelled request is on record too.
    requests.push_back(request);
    const std::optional<Answer> step = Take<Answer>(opened);
    // A missing step, a step of the wrong kind and an explicit nullopt all end as Cancel, and
    // chosen keeps the value the caller gave it.
    if (!step || !((*step).*answer)) return false;
    chosen = *((*step).*answer);
    return true;
}

bool ChooseFile(const ui::FileDialogRequest& request, CString& path) {
    // The member pointer does two jobs: it fixes the kind of step that Take looks for and names
    // the field that holds the answer.
    return Choose(The().fileDialogs, request, "a file dialog", &FileAnswer::path, path);
}

bool ChooseColor(const ui::ColorDialogRequest& request, COLORREF& chosen) {
    return Choose(The().colorDialogs, request, "a colour dialog", &ColorAnswer::color, chosen);
}

bool ChooseFolder(const ui::FolderDialogRequest& request, CString& path) {
    return Choose(The().folderDialogs, request, "a folder dialog", &FolderAnswer::path, path);
}

// Scroll bar and icon sizes scale with the resolution, while borders and edges stay fixed: at 192
// dpi a scroll bar is 17 * 192 / 96 = 34 wide and a small icon 32. The screen size is returned as
// it was set, without scaling. An index not listed gives 0.
int Metric(int index) {
    const int dpi = The().dpi;
    switch (index) {
        case SM_CXSCREEN: return The().screenCx;
        case SM_CYSCREEN: return The().screenCy;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return MulDiv(17, dpi, 96);
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON: return MulDiv(32, dpi, 96);
        case SM_CXSMICON:
        case SM_CYSMICON: return MulDiv(16, dpi, 96);
        default: return 0;
    }
}

// The classic scheme.
COLORREF Color(int index) {
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
        case COLOR_WINDOWFRAME:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
        case COLOR_INFOTEXT: return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
        case COLOR_BTNFACE: return RGB(192, 192, 192);
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT: return RGB(128, 128, 128);
        case COLOR_3DLIGHT: return RGB(223, 223, 223);
        case COLOR_INFOBK: return RGB(255, 255, 225);
        // An index not listed comes out as black.
        default: return 0;
    }
}

std::unique_ptr<CDC> CreateDC(HWND window) {
    RECT client;
    if (CWnd* object = CWnd::FromHandle(window)) object->GetClientRect(&client);
    // Each side is held between 1 and kMaxSide, so a window with an empty client area still asks
    // for a 1 × 1 surface.
    const int cx = std::clamp(int(client.Width()), 1, CCairoDC::kMaxSide);
    const int cy = std::clamp(int(client.Height()), 1, CCairoDC::kMaxSide);
    return CCairoDC::Create(cx, cy, The().dpi);
}

// The lambdas capture nothing and go through The() when called, so one table stays right across
// Reset.
ui::UiBackend MakeTable() {
    ui::UiBackend table;
    table.name = "headless";
    // A destroyed window must leave the set, or its handle would stay marked for a repaint.
    table.destroyPeer = [](HWND window) { The().invalid.erase(window); };
    // The rectangle is ignored; any invalidation marks the whole window.
    table.invalidate = [](HWND window, const RECT*) { The().invalid.insert(window); };
    table.update = [](HWND window) {
        // The mark is removed before painting, so an invalidation made during Paint survives until
        // the next update. A window without a mark is not painted.
        if (The().invalid.erase(window) != 0) ui::input::Paint(window, nullptr);
    };
    table.runModal = RunModal;
    table.messageBox = MessageBox;
    table.setClipboard = [](UINT format, const std::vector<uint8_t>& data) {
        // Assigning a one-entry map discards every format set earlier.
        The().clipboard = {{format, data}};
        return true;
    };
    table.getClipboard = [](UINT format, std::vector<uint8_t>& data) {
        const auto found = The().clipboard.find(format);
        if (found == The().clipboard.end()) return false;
        data = found->second;
        return true;
    };
    table.isClipboardFormatAvailable = [](UINT format) { return The().clipboard.count(format) != 0; };
    table.openDocument = [](CStringView path) {
        The().documents.emplace_back(path);
        return true;
    };
    table.chooseColor = ChooseColor;
    table.chooseFile = ChooseFile;
    table.chooseFolder = ChooseFolder;
    table.systemMetric = Metric;
    table.systemColor = Color;
    table.screenDpi = [] { return The().dpi; };
    table.createDC = CreateDC;
    table.isAppThemed = [] { return false; };
    return table;
}

// Readable kind names for the dump.
std::string KindOf(const CWnd& window) {
    const DWORD style = window.GetStyle();
    switch (window.GetKind()) {
        case ui::WindowKind::Dialog: return "Dialog";
        case ui::WindowKind::Button:
            switch (style & BS_TYPEMASK) {
                case BS_DEFPUSHBUTTON: return "DefButton";
                case BS_AUTOCHECKBOX:
                case BS_CHECKBOX: return "CheckBox";
                case BS_GROUPBOX: return "GroupBox";
                case BS_OWNERDRAW: return "OwnerDrawButton";
                default: return "Button";
            }
        case ui::WindowKind::Static: return "Label";
        case ui::WindowKind::Edit: return "Edit";
        // The combo box style is a two-bit value, not separate flags. CBS_DROPDOWNLIST is 3 and
        // shares a bit with CBS_DROPDOWN, 2, so the masked value must be compared whole.
        case ui::WindowKind::ComboBox: return (style & 0x3) == CBS_DROPDOWNLIST ? "DropList" : "ComboBox";
        case ui::WindowKind::TreeView: return "Tree";
        case ui::WindowKind::UpDown: return "Spin";
        case ui::WindowKind::ScrollBar: return "SizeGrip";
        case ui::WindowKind::ToolTip: return "ToolTip";
        case ui::WindowKind::Tab: return "Tab";
        case ui::WindowKind::Window: break;
    }
    return "Window";
}

std::string Quoted(CStringView text) {
    std::string out = "\"";
    for (const char c : platform::ToUtf8(text)) {
        // Quotes and backslashes are escaped and line breaks spelled out, so that a window's text
        // cannot end its quoted form early or split its line of the dump.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out + "\"";
}

// In the parent's client coordinates, or on the screen moved by *offset.
std::string Line(const CWnd& window, const POINT* offset) {
    RECT rect;
    window.GetWindowRect(&rect);
    if (offset != nullptr) {
        // With an offset of (10,20), a window at (100,50)-(300,90) prints as (110,70)-(310,110).
        rect = RECT{rect.left + offset->x, rect.top + offset->y, rect.right + offset->x, rect.bottom + offset->y};
    } else if (const CWnd* parent = window.GetParent(); parent != nullptr && (window.GetStyle() & WS_CHILD)) {
        // A window that has a parent but lacks WS_CHILD keeps its screen rectangle.
        parent->ScreenToClient(&rect);
    }
    std::string line = KindOf(window) + " " + std::to_string(window.GetDlgCtrlID()) + " " +
                       Quoted(window.GetWindowText()) + " (" + std::to_string(rect.left) + "," +
                       std::to_string(rect.top) + ")-(" + std::to_string(rect.right) + "," +
                       std::to_string(rect.bottom) + ")";
    const DWORD style = window.GetStyle();
    if (!(style & WS_VISIBLE)) line += " hidden";
    if (style & WS_DISABLED) line += " disabled";
    if (CWnd::GetFocus() == &window) line += " focus";
    HWND const handle = window.GetSafeHwnd();
    switch (window.GetKind()) {
        case ui::WindowKind::Button: {
            CButton view;
            view.m_hWnd = handle;
            // Any check state other than BST_CHECKED prints nothing.
            if (view.GetCheck() == BST_CHECKED) line += " checked";
            break;
        }
        case ui::WindowKind::Edit:
            if (style & ES_READONLY) line += " readonly";
            break;
        case ui::WindowKind::ComboBox: {
            CComboBox view;
            view.m_hWnd = handle;
            line += " entries=" + std::to_string(view.GetCount()) + " sel=" + std::to_string(view.GetCurSel());
            break;
        }
        case ui::WindowKind::TreeView: {
            CTreeCtrl view;
            view.m_hWnd = handle;
            line += " nodes=" + std::to_string(view.GetCount());
            break;
        }
        case ui::WindowKind::UpDown: {
            CSpinButtonCtrl view;
            view.m_hWnd = handle;
            int lower = 0;
            int upper = 0;
            view.GetRange32(lower, upper);
            const CWnd* buddy = view.GetBuddy();
            line += " range=" + std::to_string(lower) + ".." + std::to_string(upper) +
                    " pos=" + std::to_string(view.GetPos32()) +
                    " buddy=" + (buddy ? std::to_string(buddy->GetDlgCtrlID()) : std::string("none"));
            break;
        }
        default: break;
    }
    return line;
}

}  // namespace

const ui::UiBackend& Backend() {
    static const ui::UiBackend table = MakeTable();
    return table;
}

// Assigns into the same object, so references returned by MessageBoxes and its neighbours stay
// valid but then see empty lists. Queued steps and pending repaints are dropped as well.
void Reset() { The() = State{}; }
// Only stores the number for later metric, DC and dpi queries; it notifies no window.
void SetDpi(int dpi) { The().dpi = dpi; }
int Dpi() { return The().dpi; }

void SetScreenSize(int cx, int cy) {
    The().screenCx = cx;
    The().screenCy = cy;
}

void OnNextDialog(std::function<void(HWND)> step) { The().script.emplace_back(DialogStep{std::move(step)}); }
void AnswerNextFileDialog(std::optional<CString> path) { The().script.emplace_back(FileAnswer{std::move(path)}); }
void AnswerNextFolderDialog(std::optional<CString> path) {
    The().script.emplace_back(FolderAnswer{std::move(path)});
}
void AnswerNextColorDialog(std::optional<COLORREF> color) { The().script.emplace_back(ColorAnswer{color}); }
void AnswerNextMessageBox(int result) { The().script.emplace_back(MessageBoxAnswer{result}); }
// Above zero after a test when it opened fewer things than it had queued for.
size_t PendingSteps() { return The().script.size(); }
// A copy, unlike the record getters below, which return references that follow later changes.
std::vector<std::string> ScriptErrors() { return The().errors; }
const std::vector<MessageBoxRecord>& MessageBoxes() { return The().messageBoxes; }
const std::vector<CString>& OpenedDocuments() { return The().documents; }
const std::vector<ui::FileDialogRequest>& FileDialogs() { return The().fileDialogs; }
const std::vector<ui::ColorDialogRequest>& ColorDialogs() { return The().colorDialogs; }
const std::vector<ui::FolderDialogRequest>& FolderDialogs() { return The().folderDialogs; }

namespace {
std::string DumpTree(HWND window, const POINT* offset) {
    std::string out;
    // Pre-order with an explicit stack of (window, depth).
    std::vector<std::pair<const CWnd*, int>> pending;
    // A handle without a window object leaves the stack empty, and the dump is an empty string.
    if (const CWnd* root = CWnd::FromHandle(window)) pending.emplace_back(root, 0);
    while (!pending.empty()) {
        // Copied out rather than bound by reference, because pop_back destroys the entry.
        const auto [current, depth] = pending.back();
        pending.pop_back();
        out += std::string(size_t(depth) * 2, ' ') + Line(*current, offset) + "\n";
        std::vector<const CWnd*> children;
        for (const CWnd* child = current->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
            children.push_back(child);
        // Pushed in reverse so that the first child is popped first: children A and B go on as B,
        // A, and A's whole subtree is printed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth + 1);
    }
    return out;
}
}  // namespace

std::string Dump(HWND window) { return DumpTree(window, nullptr); }
std::string Dump(HWND window, POINT offset) { return DumpTree(window, &offset); }

}  // namespace headless
