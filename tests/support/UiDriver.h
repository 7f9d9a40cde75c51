// Drives the window layer on the headless back-end as a user would:
// controls by id, tree nodes by their path of labels, dialogs through the
// script of the modal loop. Every miss (a control that is not there, a
// dialog of another title, a script step left over) is a test failure.
//
//   ui.OnNextModal(u"Add Menu Item", [](UiDriver& d) {
//       d.Type(142, u"Blog");
//       d.Click(IDOK);
//   });
//   ui.Click(5027);  // Add...
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/ui/Dialog.h"

using TreePath = std::vector<CString>;

class UiDriver {
public:
    // Chooses the headless back-end at the resolution given, from a clean
    // start.
    explicit UiDriver(int dpi = 96);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // The next dialog to open must have this title; the step acts on it.
    void OnNextModal(CStringView title, std::function<void(UiDriver&)> step);
    void AnswerFileDialog(std::optional<CString> path) { headless::AnswerNextFileDialog(std::move(path)); }
    void AnswerColorDialog(std::optional<COLORREF> color) { headless::AnswerNextColorDialog(color); }
    void AnswerFolderDialog(std::optional<CString> path) { headless::AnswerNextFolderDialog(std::move(path)); }
    void AnswerMessageBox(int result) { headless::AnswerNextMessageBox(result); }

    // The window acted on: inside a step, its dialog; outside, the one
    // given to Use.
    void Use(CWnd& window) { base = window.GetSafeHwnd(); }
    CWnd* Window() const;
    // The control with the id in the window, its pages included, a visible
    // one first; null (and a failure) when there is none.
    CWnd* Control(int id) const;

    void Click(int id);
    void Type(int id, CStringView text);
    // The entry with this text, without regard to case.
    void Select(int id, CStringView entry);
    void SelectIndex(int id, int index);
    // A key in the focused window.
    void Key(UINT key);
    void Spin(int id, int delta);
    void SelectPage(CStringView caption);

    HTREEITEM TreeItem(int id, const TreePath& path) const;
    void SelectTreeItem(int id, const TreePath& path);
    void ExpandTreeItem(int id, const TreePath& path);
    void CollapseTreeItem(int id, const TreePath& path);
    void DoubleClickTreeItem(int id, const TreePath& path);
    // Every label, one per line, indented by two per level.
    CString TreeLabels(int id) const;

    CString Text(int id) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    int Check(int id) const;
    int Selection(int id) const;
    int FocusId() const;  // the focused control's id; 0 without focus
    std::string Dump() const { return headless::Dump(Window() ? Window()->GetSafeHwnd() : nullptr); }
    const std::vector<headless::MessageBoxRecord>& MessageBoxes() const { return headless::MessageBoxes(); }

private:
    HTREEITEM Node(int id, const TreePath& path) const;
    HWND base = nullptr;
    std::vector<HWND> dialogs;  // of the steps running, innermost last
};
