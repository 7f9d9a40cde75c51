// The menu item editor: one item's text, icon, colour, link and target. The
// link is edited by kind (a web address, a page of the site with an optional
// bookmark, an e-mail address, a local file); the dialog composes `url` from
// those choices and, when it opens, parses an existing `url` back into them.
// A smart link ("smartlink://next") is shown as such and returned unchanged.
#pragma once

#include "controls/ColorPicker.h"
#include "controls/HistoryCombo.h"
#include "controls/IconComboBox.h"
#include "platform/ui/Dialog.h"
#include "readers/XmlDocument.h"

class CAddChildItemDlg : public CDialog {
public:
    explicit CAddChildItemDlg(CWnd* parent = nullptr);

    // The indexes of the link kind list; a smart link is not offered there.
    enum LinkKind { kWebAddress = 0, kPage = 1, kEmail = 2, kFile = 3, kSmartLink = 4 };
    // The indexes of the target kind list.
    enum TargetKind { kSameWindow = 0, kNewWindow = 1, kNamedFrame = 2 };

    // Site-structure lookups, depth-first in document order below the root;
    // null without a site structure or a match.
    CXmlElement* FindCurrentPage() const;
    CXmlElement* FindPageByName(CStringView name) const;
    // Refills the bookmark list from the page's (or else the current page's)
    // bookmark children, after an empty entry; unchanged without either.
    void FillBookmarks(const CXmlElement* page);

    int addMode = 1;
    CXmlDocument* siteStructure = nullptr;  // the element's, not owned
    CXmlElement* currentPage = nullptr;
    CString iconFontName;
    CString iconFontLibraryFolder;
    COLORREF color = AutomaticColor;
    CString icon;
    CString text;
    CString url;
    CString pageName;
    int linkKind = kWebAddress;
    CString target;
    CString fileName;
    int targetKind = -1;
    int smartLinkType = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ApplyLinkKind();
    void OnTargetKind();
    void OnBookmark();
    void OnIcon();
    void OnSelectPage();
    void OnBrowse();
    void OnTextChange();

    void ClassifyUrl();
    void FillIconList();
    // Shows the controls of a link kind in the shared place, with its label,
    // and enables the target and bookmark controls as the kind allows.
    void ShowLinkLayout(int kind);
    // The value box takes a frame name only for the third target kind.
    void EnableTargetValue();
    // Writing the controls makes the text box report a change, which must
    // not read the half-written controls back.
    void WriteControls();
    void ReadControls() { UpdateData(true); }

    CIconComboBox iconList;
    CColorPicker colorPicker;
    CHistoryCombo urlBox;
    CComboBox linkKindList;
    CComboBox bookmarkList;
    bool writing = false;
};
