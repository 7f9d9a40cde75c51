/*
 * Edits one menu item in a modal dialog, keeping fields and controls in step through a single
 * two-way exchange. On opening it parses the URL into a link kind with its page, bookmark or file
 * parts, shows the controls of that kind and then fills the icon list. Handlers that change
 * several fields first read the controls, so that typed text survives, then change the fields and
 * write them all back. Hidden boxes take part in the exchange too, so the URL box carries the URL
 * even while another box is shown in its place. A file link is composed only on OK, from the file
 * name.
 */
#include "dialogs/AddChildItemDlg.h"

#include <iterator>
#include <vector>

#include "dialogs/SelectPageDlg.h"
#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "output/Format.h"
#include "resources/DialogTemplates.h"

namespace {

using namespace itemeditor;

constexpr CStringView kHistorySection = u"URL_History";
// Stands at index 0 of the icon list; OnIcon takes that position to mean an empty icon name.
constexpr CStringView kNoIcon = u"(none)";
// Used in both directions: ClassifyUrl strips it to get the file name and OnOK puts it back in
// front.
constexpr CStringView kFileScheme = u"file://";

// By smartLinkType, as the type list orders them.
constexpr CStringView kSmartLinks[] = {
    u"smartlink://parent", u"smartlink://child", u"smartlink://next",  u"smartlink://previous",
    u"smartlink://back",   u"smartlink://close", u"smartlink://print", u"smartlink://reload",
};

// What each link kind shows in the place the link boxes share.
struct LinkLayout {
    int box;
    int button;  // 0: none
    CStringView label;
    bool targets;
    bool bookmarks;
};
// Indexed by LinkKind, so the rows must keep the order of that enum: kFile is 3, and row 3 shows
// the file name box with its browse button.
constexpr LinkLayout kLayouts[] = {
    {kUrlBox, 0, u"&URL:", true, false},
    {kPageBox, kSelectPage, u"&Page:", true, true},
    {kUrlBox, 0, u"T&o:", false, false},
    {kFileNameBox, kBrowse, u"Filename:", true, false},
    {kSmartLinkList, 0, u"Type:", true, false},
};
// Each box and button named in kLayouts must be listed here, because ShowLinkLayout shows and
// hides only these.
constexpr int kSharedPlace[] = {kUrlBox, kPageBox, kFileNameBox, kSmartLinkList, kSelectPage, kBrowse};
constexpr int kTargetControls[] = {kTargetLabel, kTargetKindList, kTargetValueLabel, kTargetValueBox};

bool Contains(CStringView text, CStringView part) { return text.find(part) != CStringView::npos; }

// The first element below the root, a node before its children and its
// children before its next sibling, that satisfies `match`. An explicit
// stack: the site may nest to any depth.
template <class Match>
CXmlElement* FindElement(const CXmlDocument* site, Match match) {
    if (site == nullptr) return nullptr;
    std::vector<CXmlElement*> pending;
    // Children are pushed last to first, so the first child is popped first; the root itself is
    // never tested.
    for (auto child = site->m_Root.m_Children.rbegin(); child != site->m_Root.m_Children.rend(); ++child)
        pending.push_back(child->get());
    while (!pending.empty()) {
        CXmlElement* element = pending.back();
        pending.pop_back();
        if (match(*element)) return element;
        // Pushed on top of the waiting siblings, so the whole subtree is searched before the next
        // sibling is looked at.
        for (auto child = element->m_Children.rbegin(); child != element->m_Children.rend(); ++child)
            pending.push_back(child->get());
    }
    return nullptr;
}

}  // namespace

CAddChildItemDlg::CAddChildItemDlg(CWnd* parent) : CDialog(ItemEditorTemplate(), parent) {}

CXmlElement* CAddChildItemDlg::FindCurrentPage() const {
    return FindElement(siteStructure, [](const CXmlElement& e) {
        return platform::EqualsNoCase(e.GetAttribute(u"current_page"), u"true");
    });
}

// The tag is not checked: the first element in document order whose name attribute matches, in any
// letter case, is the result.
CXmlElement* CAddChildItemDlg::FindPageByName(CStringView name) const {
    return FindElement(siteStructure,
                       [name](const CXmlElement& e) { return platform::EqualsNoCase(e.GetAttribute(u"name"), name); });
}

void CAddChildItemDlg::FillBookmarks(const CXmlElement* page) {
    // With a null page this relies on currentPage, so OnInitDialog looks that up before its first
    // call.
    if (page == nullptr) page = currentPage;
    if (page == nullptr) return;
    bookmarkList.ResetContent();
    // The empty entry at index 0 stands for "no bookmark"; selecting index 0 elsewhere clears the
    // choice.
    bookmarkList.AddString(u"");
    for (const auto& child : page->m_Children) {
        if (platform::EqualsNoCase(child->m_strName, u"bookmark")) bookmarkList.AddString(child->GetAttribute(u"name"));
    }
}

// Runs in both directions. The icon and bookmark lists are only attached here, not exchanged, so
// their handlers read the selection themselves and a read of the controls leaves `icon` as it is.
void CAddChildItemDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kIconList, iconList);
    DDX_Control(exchange, kColor, colorPicker);
    DDX_Control(exchange, kUrlBox, urlBox);
    DDX_Control(exchange, kLinkKindList, linkKindList);
    DDX_Control(exchange, kBookmarkList, bookmarkList);
    DDX_Text(exchange, kText, text);
    // The picker exchanges an int, so the colour goes through a local; when writing, the field
    // simply gets its own value back.
    int value = int(color);
    DDX_PickerColor(exchange, kColor, value);
    color = COLORREF(value);
    // A list without a selection reads back as -1, so linkKind becomes -1 after the first read
    // while a smart link is shown.
    DDX_CBIndex(exchange, kLinkKindList, linkKind);
    DDX_Text(exchange, kUrlBox, url);
    DDX_Text(exchange, kPageBox, pageName);
    DDX_Text(exchange, kFileNameBox, fileName);
    DDX_CBIndex(exchange, kSmartLinkList, smartLinkType);
    DDX_CBIndex(exchange, kTargetKindList, targetKind);
    DDX_Text(exchange, kTargetValueBox, target);
}

void CAddChildItemDlg::WriteControls() {
    writing = true;
    UpdateData(false);
    writing = false;
    // A smart link has no entry in the kind list.
    if (linkKind == kSmartLink) linkKindList.SetCurSel(-1);
}

bool CAddChildItemDlg::OnInitDialog() {
    // The first exchange attaches the control members; the history, bookmark and icon lists cannot
    // be used before it.
    WriteControls();
    urlBox.LoadHistory(kHistorySection);
    currentPage = FindCurrentPage();
    FillBookmarks(nullptr);

    // The target kind is derived from the target text: empty or "_self" is the same window,
    // "_blank" a new one, and a name such as "main" a named frame.
    if (target.empty() || platform::EqualsNoCase(target, u"_self")) targetKind = kSameWindow;
    else if (platform::EqualsNoCase(target, u"_blank")) targetKind = kNewWindow;
    else targetKind = kNamedFrame;

    ClassifyUrl();
    // Puts the kind and the parts ClassifyUrl found into the controls; a later ReadControls would
    // otherwise replace them with the old contents.
    WriteControls();
    if (url.empty()) {  // a new item starts as a page link
        // Selecting an entry from code sends no selection-change command, so ApplyLinkKind is
        // called directly; it reads the kind back from the list.
        linkKindList.SetCurSel(kPage);
        ApplyLinkKind();
    }
    EnableTargetValue();
    if (addMode == 0) SetWindowText(u"Edit Menu Item");
    FillIconList();
    colorPicker.SetDefaultBoxText(u"default");
    ReadControls();
    GetDlgItem(IDOK)->EnableWindow(!text.empty());
    return true;
}

// Derives linkKind and the kind's own fields from `url`, which it leaves unchanged. It needs the
// bookmark list filled for the current page, since a bare "#name" is looked up there.
void CAddChildItemDlg::ClassifyUrl() {
    const size_t colon = url.find(u':');
    if (colon != CString::npos) {
        // Text before the first colon counts as the scheme, in any letter case; one not named
        // below, such as "http", makes a web address.
        const CString scheme = platform::ToLower(CStringView(url).substr(0, colon));
        if (scheme == u"mailto") {
            linkKind = kEmail;
        } else if (scheme == u"file") {
            linkKind = kFile;
            const size_t at = url.find(kFileScheme);
            if (at != CString::npos) fileName = url.substr(at + kFileScheme.size());
        } else if (scheme == u"smartlink") {
            linkKind = kSmartLink;
            for (size_t i = 0; i < std::size(kSmartLinks); ++i) {
                if (url == kSmartLinks[i]) smartLinkType = int(i);
            }
        } else {
            linkKind = kWebAddress;
        }
        ShowLinkLayout(linkKind);
        return;
    }

    // A link without a scheme is a page of the site ("./name.html"), a
    // bookmark ("#name"), or both; anything else stays a web address.
    pageName = kNoPageChosen;
    bool recognised = false;
    if (Contains(url, u"./")) {
        // For "./about.html#team" the text after the last slash is "about.html#team"; cutting at
        // its last dot leaves "about", which is looked up as a page name.
        CString name = url.substr(url.rfind(u'/') + 1);
        if (const size_t dot = name.rfind(u'.'); dot != CString::npos) name.erase(dot);
        if (const CXmlElement* page = FindPageByName(name)) {
            pageName = name;
            // The list must hold the found page's bookmarks before the part after '#' is searched
            // for below.
            FillBookmarks(page);
            recognised = true;
        }
    }
    if (const size_t hash = url.find(u'#'); hash != CString::npos) {
        const int bookmark = bookmarkList.FindStringExact(-1, CStringView(url).substr(hash + 1));
        bookmarkList.SetCurSel(bookmark);
        // With a '#' the bookmark alone decides: "./about.html#team" is a page link only if "team"
        // is in the list, even when the page was found.
        recognised = bookmark != CB_ERR;
    }
    linkKind = recognised ? kPage : kWebAddress;
    ShowLinkLayout(linkKind);
}

// The kind must be 0 to 4, as it indexes kLayouts directly. The value box is enabled along with
// the other target controls here, so callers follow up with EnableTargetValue to narrow that.
void CAddChildItemDlg::ShowLinkLayout(int kind) {
    const LinkLayout& layout = kLayouts[kind];
    for (const int id : kSharedPlace)
        GetDlgItem(id)->ShowWindow(id == layout.box || id == layout.button ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kLinkLabel, layout.label);
    for (const int id : kTargetControls) GetDlgItem(id)->EnableWindow(layout.targets);
    bookmarkList.EnableWindow(layout.bookmarks);
}

void CAddChildItemDlg::EnableTargetValue() {
    const bool targets = GetDlgItem(kTargetKindList)->IsWindowEnabled();
    GetDlgItem(kTargetValueBox)->EnableWindow(targets && targetKind == kNamedFrame);
}

void CAddChildItemDlg::FillIconList() {
    iconList.SetItemHeight(-1, UINT(linkKindList.GetItemHeight(-1)));
    iconList.SetRedraw(false);
    iconList.iconFontName = iconFontName;
    iconList.iconFontLibraryFolder = iconFontLibraryFolder;
    // Must be added first, to keep the icons from index 1 on.
    iconList.AddString(kNoIcon);
    if (IsFontAwesome(iconFontName) || IsMaterialIcons(iconFontName)) {
        for (const IconTableRow& row : IsFontAwesome(iconFontName) ? FontAwesomeTable() : MaterialIconsTable())
            iconList.AddString(row.name);
    } else {
        CStringArray entries;
        AppendIconFontMap(iconFontLibraryFolder, iconFontName, entries);
        // Only the part of an entry before '|' is listed; an entry without one is listed whole.
        for (const CString& entry : entries) iconList.AddString(CStringView(entry).substr(0, entry.find(u'|')));
    }
    iconList.SetRedraw(true);
    // The name is kept as it came until the user picks another.
    const int found = icon.empty() ? CB_ERR : iconList.FindString(0, icon);
    iconList.SetCurSel(found == CB_ERR ? 0 : found);
}

// Starts the link afresh for the kind just chosen, discarding the parts that do not suit it.
void CAddChildItemDlg::ApplyLinkKind() {
    ReadControls();
    switch (linkKind) {
    case kWebAddress:
        // A URL containing "./" survives the switch to a web address; anything else is replaced by
        // the bare prefix to type after.
        if (!Contains(url, u"./")) url = u"http://";
        break;
    case kPage:
        url.clear();
        pageName = kNoPageChosen;
        break;
    case kEmail:
        url = u"mailto:";
        target.clear();
        targetKind = kSameWindow;
        break;
    case kFile:
        url = kFileScheme;
        target.clear();
        targetKind = kSameWindow;
        break;
    // Covers no selection (-1) and a smart link, both of which leave the link as it is.
    default:
        return;
    }
    ShowLinkLayout(linkKind);
    bookmarkList.SetCurSel(0);
    const LinkLayout& layout = kLayouts[linkKind];
    // For a page the focus goes to the select button; the other kinds put it in their box.
    GotoDlgCtrl(GetDlgItem(layout.button == kSelectPage ? kSelectPage : layout.box));
    WriteControls();
    EnableTargetValue();
}

void CAddChildItemDlg::OnTargetKind() {
    ReadControls();
    static constexpr CStringView kTargets[] = {u"_self", u"_blank", u""};
    // A named frame gets an empty target, ready for a name to be typed; the range test covers a
    // list without a selection.
    if (targetKind >= 0 && targetKind < int(std::size(kTargets))) target = kTargets[targetKind];
    EnableTargetValue();
    WriteControls();
}

void CAddChildItemDlg::OnBookmark() {
    const int selected = bookmarkList.GetCurSel();
    if (selected == CB_ERR) return;
    ReadControls();
    const CString bookmark = bookmarkList.GetLBText(selected);
    // Without a '#' the whole URL is kept. Picking "staff" for "./about.html#team" first gives
    // "./about.html", then "./about.html#staff".
    const CString withoutBookmark = url.substr(0, url.find(u'#'));
    if (bookmark.empty()) url = withoutBookmark;
    else if (linkKind == kPage) url = withoutBookmark + u'#' + bookmark;
    WriteControls();
}

void CAddChildItemDlg::OnIcon() {
    const int selected = iconList.GetCurSel();
    icon = selected > 0 ? iconList.GetLBText(selected) : CString();
}

void CAddChildItemDlg::OnSelectPage() {
    ReadControls();
    CSelectPageDlg picker(siteStructure, pageName, this);
    if (picker.DoModal() == IDOK && picker.selectedPage != nullptr) {
        pageName = picker.selectedPage->GetAttribute(u"name");
        url = picker.selectedPage->GetAttribute(u"url");
        // The bookmarks offered must belong to the page just picked, since OnBookmark appends the
        // chosen one to that page's URL.
        FillBookmarks(picker.selectedPage);
    }
    linkKind = kPage;
    bookmarkList.SetCurSel(0);
    WriteControls();
}

void CAddChildItemDlg::OnBrowse() {
    CFileDialog dialog(true, {}, {}, OFN_HIDEREADONLY, u"All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    ReadControls();
    // Only the file name changes here; OnOK turns it into the URL.
    fileName = dialog.GetPathName();
    WriteControls();
}

void CAddChildItemDlg::OnTextChange() {
    if (writing) return;
    ReadControls();
    // An item cannot be confirmed without text, so OK follows each edit of the box.
    GetDlgItem(IDOK)->EnableWindow(!text.empty());
}

bool CAddChildItemDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = int(LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    if (code == EN_CHANGE && id == kText) OnTextChange();
    else if (code == CBN_SELCHANGE && id == kLinkKindList) ApplyLinkKind();
    else if (code == CBN_SELCHANGE && id == kTargetKindList) OnTargetKind();
    else if (code == CBN_SELCHANGE && id == kBookmarkList) OnBookmark();
    else if (code == CBN_SELCHANGE && id == kIconList) OnIcon();
    else if (code == BN_CLICKED && id == kSelectPage) OnSelectPage();
    else if (code == BN_CLICKED && id == kBrowse) OnBrowse();
    else return CDialog::OnCommand(wParam, lParam);
    return true;
}

void CAddChildItemDlg::OnOK() {
    ReadControls();
    urlBox.AddToHistory();
    if (linkKind == kFile) url = CString(kFileScheme) + fileName;
    // The composed file URL has to reach the URL box, or a further read of the controls would
    // bring back the old one.
    WriteControls();
    CDialog::OnOK();
}
