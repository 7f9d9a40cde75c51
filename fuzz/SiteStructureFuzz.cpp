// The host's site structure, arbitrary text, handed to the element and used
// where the user meets it: the item editor opens on the item's link (the
// first part of the input) and looks up the current page and its bookmarks,
// the user switches the link to a page of the site, and the page picker
// shows the site's folders and pages and is accepted, double-clicking the
// last page node first. The settings the picker keeps live in the target's
// own scratch folder.
#include <string_view>
#include <vector>

#include "core/TesselExtension.h"
#include "dialogs/AddChildItemDlg.h"
#include "fuzz/FuzzInput.h"
#include "platform/headless/Headless.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Settings.h"
#include "resources/DialogTemplates.h"
#include "tests/support/TempFolder.h"

namespace {

// The last node of the tree in document order, or null.
HTREEITEM LastNode(CTreeCtrl& tree) {
    HTREEITEM last = nullptr;
    for (HTREEITEM node = tree.GetRootItem(); node != nullptr;) {
        last = node;
        HTREEITEM child = tree.GetChildItem(node);
        if (child == nullptr) {
            for (child = tree.GetNextSiblingItem(node); child != nullptr; child = tree.GetNextSiblingItem(child))
                last = child;
            break;
        }
        for (HTREEITEM next = child; next != nullptr; next = tree.GetNextSiblingItem(next)) child = next;
        node = child;
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::TempFolder settings(fuzz::ScratchParent());
    static const bool sandboxed = [] {
        ui::SetSettingsFolder(platform::FromUtf8(settings.path()));
        ui::SetApplicationNames(u"Glidebar", u"glidebar-fuzz");
        return true;
    }();
    fuzz::Check(sandboxed);
    ui::UseBackend(&headless::Backend());
    headless::Reset();

    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 2);
    CTesselExtension element;
    const CString site = platform::From8Bit(parts[1]);
    element.SetSiteStructure(site.c_str());

    CAddChildItemDlg editor;
    editor.siteStructure = &element.siteStructure;
    editor.text = u"Item";
    editor.url = platform::From8Bit(parts[0]);
    editor.currentPage = editor.FindCurrentPage();
    headless::OnNextDialog([&](HWND dialog) {
        CWnd* window = CWnd::FromHandle(dialog);
        headless::OnNextDialog([](HWND picker) {
            CTreeCtrl tree;
            tree.m_hWnd = CWnd::FromHandle(picker)->GetDlgItem(pagepicker::kSiteTree)->GetSafeHwnd();
            if (HTREEITEM last = LastNode(tree)) ui::input::DoubleClickTreeItem(tree.m_hWnd, last);
            if (CWnd* ok = CWnd::FromHandle(picker)->GetDlgItem(IDOK)) ui::input::Click(ok->GetSafeHwnd());
        });
        ui::input::SelectEntry(window->GetDlgItem(itemeditor::kLinkKindList)->GetSafeHwnd(),
                               CAddChildItemDlg::kPage);
        ui::input::Click(window->GetDlgItem(itemeditor::kSelectPage)->GetSafeHwnd());
        if (CWnd* ok = CWnd::FromHandle(dialog)->GetDlgItem(IDOK)) ui::input::Click(ok->GetSafeHwnd());
    });
    editor.DoModal();
    fuzz::Check(headless::ScriptErrors().empty() && headless::PendingSteps() == 0);
    headless::Reset();
    return 0;
}
