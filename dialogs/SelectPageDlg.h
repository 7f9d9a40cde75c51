// The page picker: the site's folders and pages as a tree under "Web Site",
// from which the user picks the page a link goes to. The folder the user
// last expanded is kept in the application's settings ("Settings",
// "LastExpanded"), shared by every element and with the host, and opened
// again when there is no page to preselect.
#pragma once

#include <span>

#include "controls/DialogResize.h"
#include "platform/ui/Controls.h"
#include "readers/XmlDocument.h"

// The item editor's page box while no page is chosen.
inline constexpr CStringView kNoPageChosen = u"Click 'Select' to choose a page";

class CSelectPageDlg : public CDialogResize {
public:
    // The site structure (may be null) belongs to the element and outlives
    // the dialog; the dialog lowercases the tags of the elements it visits.
    // `pageName` is the page to preselect.
    CSelectPageDlg(CXmlDocument* siteStructure, CStringView pageName, CWnd* parent = nullptr);

    // The first node, in pre-order from the root, whose label equals the
    // text without regard to case; null for an empty text.
    HTREEITEM FindNodeByLabel(CStringView text) const;

    CXmlDocument* siteStructure;
    CString pageName;
    CXmlElement* selectedPage = nullptr;  // the result, after OK
    bool allowFolders = false;            // folders may be chosen too

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    std::span<const ResizeMapEntry> GetDlgResizeMap() const override;

private:
    void FillTree(HTREEITEM root);
    // Ends with OK when the selected node is a page (or a folder, when
    // those are allowed); otherwise the dialog stays open.
    void Accept();
    bool MayChoose(const CXmlElement& element) const;

    CImageList imageList;  // declared first: the tree that shows it goes first
    CTreeCtrl tree;
};
