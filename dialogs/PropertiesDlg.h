// The General page of the properties sheet: the menu as a tree under a
// fixed root node, the commands that edit it, and the icon font choice.
// Each item node owns a record with the item's fields; its sub-items are
// the node's children, so the record's own `children` stay empty until the
// page rebuilds `items` on OK.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/MenuItem.h"
#include "platform/ui/Dialog.h"
#include "readers/XmlDocument.h"

class CPropertiesDlg : public CPropertyPage {
public:
    CPropertiesDlg();

    std::vector<CMenuItem> items;
    CXmlDocument* siteStructure = nullptr;  // the element's, not owned
    CString iconFontName;
    CString iconFontLibraryFolder;  // only handed on, never given back
    int inlineSvg = 0;

    // Moves the node with its subtree under `newParent` after `after`, or
    // first when `newParent` is the node's parent and `firstWhenSameParent`
    // is set. The moved branch comes back collapsed. Returns the node that
    // now stands for the item; the node itself when it is `newParent`; null
    // when either is missing or `newParent` lies below the node.
    HTREEITEM MoveBranch(HTREEITEM node, HTREEITEM newParent, HTREEITEM after, bool firstWhenSameParent);
    // "Item<n>" for the smallest n no label below the root uses, in any case.
    CString MakeUniqueItemName() const;

    void OnHelp() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Rebuilds `items` from the tree.
    void OnOK() override;

private:
    void InsertItemBranch(HTREEITEM parent, const CMenuItem& item);
    HTREEITEM InsertItemNode(HTREEITEM parent, HTREEITEM after, const CMenuItem& fields);
    CMenuItem& Record(HTREEITEM node) const;
    // The node with a record, not the root node: what the selection commands act on.
    HTREEITEM SelectedItemNode() const;
    void InsertRoot();
    // The item editor on the record's values; on OK the record takes back
    // what it returns, its text also as textCopy.
    bool OpenEditor(int addMode, CMenuItem& record);
    void FillIconFontList();

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnCopy();
    void OnPaste();
    void OnMoveUp();
    void OnMoveDown();
    void UpdateMoveButtons();
    void UpdatePasteButton();

    CTreeCtrl tree;
    CComboBox iconFontList;
    CImageList imageList;
    HTREEITEM rootNode = nullptr;
    // The nodes' records, keyed by the address each node holds as its datum;
    // a node's deletion report destroys its record.
    std::unordered_map<const CMenuItem*, std::unique_ptr<CMenuItem>> records;
};
