/*
 * Shows a site's folders and pages as a tree and hands back the element the user accepts.
 * OnInitDialog makes the icons, has FillTree add the nodes, then opens or selects a starting node.
 * Nodes below the root carry a pointer to their CXmlElement as item data, which OnNotify and
 * Accept cast back, so the elements must stay in place while the dialog is open. The OK command
 * and a double click both end in Accept, and MayChoose governs both the OK button and the final
 * check.
 */
#include "dialogs/SelectPageDlg.h"

#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Settings.h"
#include "resources/DialogTemplates.h"
#include "resources/TreeIcons.h"

namespace {

// Indexes into the tree's image list, in the order the icons are added.
constexpr int kRootImage = 0;
constexpr int kPageImage = 1;
constexpr int kFolderImage = 2;

constexpr CStringView kSettingsSection = u"Settings";
constexpr CStringView kLastExpandedEntry = u"LastExpanded";

constexpr CDialogResize::ResizeMapEntry kResizeMap[] = {
    {pagepicker::kSiteTree, CDialogResize::kSizeX | CDialogResize::kSizeY},
    {IDOK, CDialogResize::kMoveX | CDialogResize::kMoveY},
    {IDCANCEL, CDialogResize::kMoveX | CDialogResize::kMoveY},
    {-1, 0},
};

// Ignores case, so the answer is the same before and after FillTree lowercases the tag.
bool IsFolder(const CXmlElement& element) { return platform::EqualsNoCase(element.m_strName, u"folder"); }

}  // namespace

CSelectPageDlg::CSelectPageDlg(CXmlDocument* siteStructure, CStringView pageName, CWnd* parent)
    : CDialogResize(PagePickerTemplate(), parent), siteStructure(siteStructure), pageName(pageName) {}

std::span<const CDialogResize::ResizeMapEntry> CSelectPageDlg::GetDlgResizeMap() const { return kResizeMap; }

void CSelectPageDlg::DoDataExchange(CDataExchange* exchange) {
    CDialogResize::DoDataExchange(exchange);
    DDX_Control(exchange, pagepicker::kSiteTree, tree);
}

bool CSelectPageDlg::OnInitDialog() {
    // Must come first: the base call runs DoDataExchange, which attaches `tree` to its window.
    CDialogResize::OnInitDialog();
    InitResize(true, true, WS_CLIPCHILDREN | WS_THICKFRAME);

    const int iconSize = TreeIconSize(ui::ScreenDpi());
    imageList.Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    // The order here fixes the image indexes: root 0, page 1, folder 2, as in the constants above.
    for (int resource : {kRootIconResource, kPageIconResource, kFolderIconResource})
        imageList.Add(LoadTreeIcon(resource, iconSize));
    tree.SetImageList(&imageList);

    const HTREEITEM root = tree.InsertItem(u"Web Site", kRootImage, kRootImage);
    FillTree(root);
    // Done after FillTree, because a node without children has nothing to expand.
    tree.Expand(root, TVE_EXPAND);

    // A new link has no page yet: open the folder the user worked in last.
    if (pageName.empty() || pageName == kNoPageChosen) {
        // Only the label is stored, so of two folders with the same name the first in the tree
        // opens, and a renamed one is simply not found.
        if (HTREEITEM node = FindNodeByLabel(ui::GetProfileString(kSettingsSection, kLastExpandedEntry))) {
            tree.EnsureVisible(node);
            tree.Expand(node, TVE_EXPAND);
        }
    } else if (HTREEITEM node = FindNodeByLabel(pageName)) {
        tree.SelectItem(node);
    }
    return true;
}

void CSelectPageDlg::FillTree(HTREEITEM root) {
    if (siteStructure == nullptr) return;
    // An explicit stack of the elements whose children are being added, each
    // with its node and its next child: the site may nest to any depth.
    struct Level {
        CXmlElement* element;
        HTREEITEM node;
        CXmlElement* next;
    };
    std::vector<Level> levels{{&siteStructure->m_Root, root, siteStructure->GetFirstChild(&siteStructure->m_Root)}};
    while (!levels.empty()) {
        Level& level = levels.back();
        CXmlElement* element = level.next;
        if (element == nullptr) {
            levels.pop_back();
            continue;
        }
        // Step on before the skip below, or a skipped element would come up again forever. It also
        // has to precede push_back, which may move the vector's storage and leave `level`
        // dangling.
        level.next = siteStructure->GetNextChild(level.element);
        element->m_strName = platform::ToLower(element->m_strName);
        const bool folder = element->m_strName == u"folder";
        if (!folder && element->m_strName != u"page") continue;  // bookmarks, images...: left out with all below
        const int image = folder ? kFolderImage : kPageImage;
        // The element's address goes in as the item data that Accept and OnNotify read.
        const HTREEITEM node = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                               element->GetAttribute(u"name"), image, image, 0, 0,
                                               reinterpret_cast<LPARAM>(element), level.node, TVI_LAST);
        // Pages are descended into as well as folders, so subpages appear. For folder A holding
        // page B, followed by page C, the nodes are added in the order A, B, C.
        levels.push_back({element, node, siteStructure->GetFirstChild(element)});
    }
}

HTREEITEM CSelectPageDlg::FindNodeByLabel(CStringView text) const {
    // Without this, an empty text would match a page that has no name.
    if (text.empty()) return nullptr;
    for (HTREEITEM node = tree.GetRootItem(); node != nullptr;) {
        if (platform::EqualsNoCase(tree.GetItemText(node), text)) return node;
        if (HTREEITEM child = tree.GetChildItem(node)) {
            node = child;
            continue;
        }
        while (node != nullptr && tree.GetNextSiblingItem(node) == nullptr) node = tree.GetParentItem(node);
        // The climb stopped at a node with a next sibling, or at null once the tree is used up.
        // With A holding B, followed by C, the search goes from B up to A and on to C.
        if (node != nullptr) node = tree.GetNextSiblingItem(node);
    }
    return nullptr;
}

bool CSelectPageDlg::MayChoose(const CXmlElement& element) const { return allowFolders || !IsFolder(element); }

void CSelectPageDlg::OnOK() { Accept(); }

void CSelectPageDlg::Accept() {
    const HTREEITEM selected = tree.GetSelectedItem();
    // The root stands for no element, so it must be turned away before its item data is
    // dereferenced.
    if (selected == nullptr || selected == tree.GetRootItem()) return;
    // Set before the check, so the value counts only once the dialog has ended with IDOK.
    selectedPage = reinterpret_cast<CXmlElement*>(tree.GetItemData(selected));
    // Calls the base class's OnOK, as this class's own would lead straight back here.
    if (MayChoose(*selectedPage)) CDialogResize::OnOK();
}

bool CSelectPageDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Each notification structure starts with an NMHDR. The longer NMTREEVIEW may be read only
    // after the sender and the code are known.
    if (header->idFrom != pagepicker::kSiteTree) return CDialogResize::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case NM_DBLCLK:
        // With folders not allowed, a double click on one gets no further than MayChoose and the
        // dialog stays open.
        Accept();
        *result = 0;  // the tree still expands or collapses the node
        return true;
    case TVN_ITEMEXPANDED: {
        // The report carries the expansion flag alone: set means expanded.
        const TVITEM& item = reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew;
        // The root is left out because it is opened at every start, and its label would displace
        // the folder worth remembering. A page with subpages is recorded like a folder.
        if (item.hItem != nullptr && item.hItem != tree.GetRootItem() && item.state == TVIS_EXPANDED)
            ui::WriteProfileString(kSettingsSection, kLastExpandedEntry, tree.GetItemText(item.hItem));
        return true;
    }
    case TVN_SELCHANGED: {
        const TVITEM& item = reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew;
        const auto* element = reinterpret_cast<const CXmlElement*>(item.lParam);
        // The root has a null element, so selecting it leaves the button as it was; Accept is what
        // refuses it.
        if ((item.state & TVIS_SELECTED) && element != nullptr) GetDlgItem(IDOK)->EnableWindow(MayChoose(*element));
        return true;
    }
    default:
        return CDialogResize::OnNotify(wParam, lParam, result);
    }
}
