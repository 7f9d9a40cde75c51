/*
 * Turns ids, captions and label paths into windows of the headless back-end and sends them user
 * input. Lookups by id go through Control, which searches the window that Window names: the dialog
 * of the innermost running step, or else the base window. OnNextModal keeps that stack of dialogs,
 * so the same calls work inside a step and outside. A miss is recorded as a non-fatal test
 * failure, so the test runs on. The back-end's state is shared and is reset at both ends of a
 * driver's life, so two drivers must not overlap.
 */
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(CStringView text) { return platform::ToUtf8(text); }

// Joins labels for failure messages: {"Menu", "Blog"} gives `Menu/Blog`.
std::string PathText(const TreePath& path) {
    std::string text;
    for (const CString& label : path) text += (text.empty() ? "" : "/") + Utf8(label);
    return text;
}

}  // namespace

UiDriver::UiDriver(int dpi) {
    // The back-end is chosen before its state is reset, and the resolution comes last so that the
    // reset cannot undo it.
    ui::UseBackend(&headless::Backend());
    headless::Reset();
    headless::SetDpi(dpi);
}

UiDriver::~UiDriver() {
    // The script's errors and unused steps have to be read before the reset below.
    for (const std::string& error : headless::ScriptErrors()) ADD_FAILURE() << error;
    if (headless::PendingSteps() != 0) ADD_FAILURE() << headless::PendingSteps() << " scripted steps never ran";
    headless::Reset();
}

void UiDriver::OnNextModal(CStringView title, std::function<void(UiDriver&)> step) {
    // The title is copied because the dialog may open after the caller's view is gone. The lambda
    // keeps `this`, so the driver must still be alive when the dialog opens.
    headless::OnNextDialog([this, expected = CString(title), step = std::move(step)](HWND dialog) {
        const CString actual = CWnd::FromHandle(dialog)->GetWindowText();
        if (actual != expected) {
            // With another title the step is used up without running, so it never acts on the
            // wrong dialog's controls.
            ADD_FAILURE() << "the dialog \"" << Utf8(actual) << "\" opened where \"" << Utf8(expected)
                          << "\" was expected";
            return;
        }
        // While the step runs, Window names this dialog. A dialog opened from within the step goes
        // on top, and popping it gives the outer one back.
        dialogs.push_back(dialog);
        step(*this);
        dialogs.pop_back();
    });
}

CWnd* UiDriver::Window() const { return CWnd::FromHandle(dialogs.empty() ? base : dialogs.back()); }

CWnd* UiDriver::Control(int id) const {
    CWnd* root = Window();
    // The first match that is not visible, kept as a fallback: an id hidden on one page and shown
    // on a later one yields the later one.
    CWnd* hidden = nullptr;
    std::vector<CWnd*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        CWnd* window = pending.back();
        pending.pop_back();
        // The root and nested dialogs, such as pages, are never the answer themselves, but their
        // children are still searched.
        if (window != root && window->GetDlgCtrlID() == id && window->GetKind() != ui::WindowKind::Dialog) {
            if (window->IsWindowVisible()) return window;
            if (hidden == nullptr) hidden = window;
        }
        std::vector<CWnd*> children;
        for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            children.push_back(child);
        // Pushed in reverse, the first child is popped first, so siblings are met in window order,
        // each with its subtree before the next.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    if (hidden == nullptr) {
        ADD_FAILURE() << "no control " << id << " in \"" << (root ? Utf8(root->GetWindowText()) : "") << "\"";
    }
    return hidden;
}

void UiDriver::Click(int id) {
    if (CWnd* control = Control(id)) ui::input::Click(control->GetSafeHwnd());
}

void UiDriver::Type(int id, CStringView text) {
    if (CWnd* control = Control(id)) ui::input::TypeText(control->GetSafeHwnd(), text);
}

void UiDriver::Select(int id, CStringView entry) {
    CWnd* control = Control(id);
    if (control == nullptr) return;
    CComboBox view;
    view.m_hWnd = control->GetSafeHwnd();
    // Starting after -1 searches from the first entry.
    const int index = view.FindStringExact(-1, entry);
    if (index == CB_ERR) {
        ADD_FAILURE() << "no entry \"" << Utf8(entry) << "\" in " << id;
        return;
    }
    ui::input::SelectEntry(view.m_hWnd, index);
}

void UiDriver::SelectIndex(int id, int index) {
    if (CWnd* control = Control(id)) ui::input::SelectEntry(control->GetSafeHwnd(), index);
}

void UiDriver::Key(UINT key) { ui::input::KeyDown(key); }

void UiDriver::Spin(int id, int delta) {
    if (CWnd* control = Control(id)) ui::input::Spin(control->GetSafeHwnd(), delta);
}

void UiDriver::SelectPage(CStringView caption) {
    CWnd* tab = Control(AFX_IDC_TAB_CONTROL);
    if (tab == nullptr) return;
    // The window in use must be a property sheet: the cast is unchecked and rests on the tab
    // control having been found in it.
    auto* sheet = static_cast<CPropertySheet*>(Window());
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        if (sheet->GetPage(i)->GetCaption() == caption) {
            ui::input::SelectTab(tab->GetSafeHwnd(), i);
            return;
        }
    }
    ADD_FAILURE() << "no page \"" << Utf8(caption) << "\"";
}

HTREEITEM UiDriver::Node(int id, const TreePath& path) const {
    CWnd* control = Control(id);
    if (control == nullptr) return nullptr;
    CTreeCtrl tree;
    tree.m_hWnd = control->GetSafeHwnd();
    HTREEITEM node = nullptr;
    HTREEITEM level = tree.GetRootItem();
    // Each label is sought among the siblings of one level: for {"Menu", "Blog"}, "Menu" among the
    // roots, then "Blog" among its children. The first match settles the branch, even if a later
    // sibling has the same text. An empty path finds no node and counts as a miss.
    for (const CString& label : path) {
        node = level;
        while (node != nullptr && tree.GetItemText(node) != label) node = tree.GetNextSiblingItem(node);
        if (node == nullptr) break;
        level = tree.GetChildItem(node);
    }
    if (node == nullptr) ADD_FAILURE() << "no node " << PathText(path) << " in tree " << id;
    return node;
}

HTREEITEM UiDriver::TreeItem(int id, const TreePath& path) const { return Node(id, path); }

void UiDriver::SelectTreeItem(int id, const TreePath& path) {
    // The second lookup cannot be null, since Node has just found the tree through the same call.
    if (HTREEITEM node = Node(id, path)) ui::input::SelectTreeItem(Control(id)->GetSafeHwnd(), node);
}

void UiDriver::ExpandTreeItem(int id, const TreePath& path) {
    if (HTREEITEM node = Node(id, path)) ui::input::ExpandTreeItem(Control(id)->GetSafeHwnd(), node, TVE_EXPAND);
}

void UiDriver::CollapseTreeItem(int id, const TreePath& path) {
    if (HTREEITEM node = Node(id, path)) ui::input::ExpandTreeItem(Control(id)->GetSafeHwnd(), node, TVE_COLLAPSE);
}

void UiDriver::DoubleClickTreeItem(int id, const TreePath& path) {
    if (HTREEITEM node = Node(id, path)) ui::input::DoubleClickTreeItem(Control(id)->GetSafeHwnd(), node);
}

CString UiDriver::TreeLabels(int id) const {
    CWnd* control = Control(id);
    if (control == nullptr) return {};
    CTreeCtrl tree;
    tree.m_hWnd = control->GetSafeHwnd();
    CString labels;
    size_t depth = 0;
    for (HTREEITEM node = tree.GetRootItem(); node != nullptr;) {
        labels += CString(depth * 2, u' ') + tree.GetItemText(node) + u"\n";
        // Children come straight after their parent, one level deeper.
        if (HTREEITEM child = tree.GetChildItem(node)) {
            node = child;
            ++depth;
            continue;
        }
        // After a leaf, climbs to the nearest node that still has a next sibling, one level up per
        // step. Past the last root the parent is null, which ends both loops.
        while (node != nullptr && tree.GetNextSiblingItem(node) == nullptr) {
            node = tree.GetParentItem(node);
            --depth;
        }
        if (node != nullptr) node = tree.GetNextSiblingItem(node);
    }
    return labels;
}

CString UiDriver::Text(int id) const {
    CWnd* control = Control(id);
    return control ? control->GetWindowText() : CString();
}

bool UiDriver::IsEnabled(int id) const {
    CWnd* control = Control(id);
    return control && control->IsWindowEnabled();
}

bool UiDriver::IsVisible(int id) const {
    // Control prefers a visible match, so getting a hidden one means that no control with this id
    // is shown.
    CWnd* control = Control(id);
    return control && control->IsWindowVisible();
}

int UiDriver::Check(int id) const {
    CButton view;
    CWnd* control = Control(id);
    view.m_hWnd = control ? control->GetSafeHwnd() : nullptr;
    return view.GetCheck();
}

int UiDriver::Selection(int id) const {
    CComboBox view;
    CWnd* control = Control(id);
    view.m_hWnd = control ? control->GetSafeHwnd() : nullptr;
    return view.GetCurSel();
}

int UiDriver::FocusId() const {
    // The focus does not depend on Window, so the id may belong to a control of another window.
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetDlgCtrlID() : 0;
}
