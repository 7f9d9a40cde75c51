// The standard controls: thin views of a window's record (see Window.h), so
// the same calls work on a control the caller created and on one a dialog
// template made. Notifications go to the control's parent as WM_COMMAND or
// WM_NOTIFY, as the platform sends them: changes a user makes notify, and of
// the changes a program makes only those the platform reports too (edit
// text, tree selection and deletion).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Window.h"

// ---- Buttons, labels, edits -------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;

constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

// A push button (BN_CLICKED when clicked), a default push button (clicked
// by Enter in its dialog), an automatic check box (toggles, then
// BN_CLICKED), a group box (a frame; never clicked) or an owner-drawn button
// (its parent reflects WM_DRAWITEM to DrawItem).
class CButton : public CWnd {
public:
    bool Create(CStringView text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"Button", text, style, rect, parent, id);
    }
    int GetCheck() const;
    void SetCheck(int check);  // notifies nothing
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(UINT style);
};

class CStatic : public CWnd {
public:
    bool Create(CStringView text, DWORD style, const RECT& rect, CWnd* parent, UINT id = UINT(-1)) {
        return CWnd::Create(u"Static", text, style, rect, parent, id);
    }
};

// An edit box: its window text is its content; every change of it, by the
// user or by SetWindowText, sends EN_CHANGE. ES_READONLY refuses typing.
class CEdit : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"Edit", u"", style, rect, parent, id);
    }
    bool SetReadOnly(bool readOnly = true);
    // The selected characters, [start, end); -1 for end means to the end.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
};

// ---- Combo boxes ------------------------------------------------------------
constexpr DWORD CBS_DROPDOWN = 0x0002;      // editable: the window text is the edit field's
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;  // the window text is the selected entry's
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;  // MeasureItem for every entry added
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr int CB_ERR = -1;

// Entries are texts with one pointer-sized item datum each. CBS_SORT keeps
// them ordered without regard to case (a new entry after its equals). Only
// the user's choices notify (CBN_SELCHANGE, CBN_EDITCHANGE).
class CComboBox : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"ComboBox", u"", style, rect, parent, id);
    }
    int GetCount() const;
    // The new entry's index; CBS_SORT decides where it goes.
    int AddString(CStringView text);
    // At `index`, or at the end for -1; CB_ERR beyond the end.
    int InsertString(int index, CStringView text);
    // The number of entries left, or CB_ERR.
    int DeleteString(int index);
    void ResetContent();
    int GetCurSel() const;
    // Selects an entry (-1 clears); CB_ERR for -1 or an index out of range.
    // An editable box shows the entry's text in its field.
    int SetCurSel(int index);
    CString GetLBText(int index) const;  // empty for an index out of range
    void GetLBText(int index, CString& text) const { text = GetLBText(index); }
    int GetLBTextLen(int index) const;   // CB_ERR for an index out of range
    uintptr_t GetItemData(int index) const;  // 0 out of range
    int SetItemData(int index, uintptr_t data);
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<uintptr_t>(data)); }
    // The first entry after `after` (-1: from the top) whose text begins
    // with `prefix` / equals `text`, without regard to case, wrapping round
    // to the top; CB_ERR when none does.
    int FindString(int after, CStringView prefix) const;
    int FindStringExact(int after, CStringView text) const;
    // FindString, then selects what it found; the selection stays when
    // nothing is found.
    int SelectString(int after, CStringView prefix);
    // Index -1 is the selection field.
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);
    bool GetDroppedState() const;
    void ShowDropDown(bool show = true);  // CBN_DROPDOWN / CBN_CLOSEUP
};

// ---- Image lists ------------------------------------------------------------
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_COLORDDB = 0x00FE;

// An icon as pixels: rows top to bottom, each 0xAARRGGBB, not premultiplied;
// the alpha is the mask.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class CImageList {
public:
    // Images of cx × cy pixels; `initial` and `grow` are hints only.
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    void DeleteImageList();
    // The new image's index; -1 when the icon's size is not the list's.
    int Add(const IconImage& icon);
    int GetImageCount() const { return int(images.size()); }
    bool GetIconSize(int* cx, int* cy) const;
    UINT GetFlags() const { return flags; }
    const IconImage* GetImage(int index) const;

private:
    bool created = false;
    int width = 0;
    int height = 0;
    UINT flags = 0;
    std::vector<IconImage> images;
};

// ---- Tree views -------------------------------------------------------------
namespace ui {
struct TreeNode;
}
using HTREEITEM = ui::TreeNode*;
// Insertion places and the top level, as the platform numbers them.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(-intptr_t(0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(-intptr_t(0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(-intptr_t(0x0FFFE));

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_CARET = 0x0009;

constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;
constexpr int TVSIL_NORMAL = 0;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    CString text;
    int iImage = 0;
    int iSelectedImage = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent = TVI_ROOT;
    HTREEITEM hInsertAfter = TVI_LAST;
    TVITEM item;
};

// TVN_* payloads. Expansion reports carry in itemNew.state the node's
// expansion flag alone (stateMask TVIS_EXPANDED); selection reports the
// node's whole state.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;  // TVE_* for expansion, TVC_* for selection
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};

// A tree of nodes, each with a label, an image and a selected image (into
// the attached image list), state flags and an item datum. Handles stay
// valid until their node is deleted. Deep trees are fine: nothing here
// recurses on depth.
//
// Expand and EnsureVisible change the tree quietly, as the platform's
// calls do; the user's expanding and collapsing (ui::input) sends
// TVN_ITEMEXPANDING, which the parent may veto, and TVN_ITEMEXPANDED.
// Selecting sends TVN_SELCHANGING and TVN_SELCHANGED, by program too.
// Deleting a node sends TVN_DELETEITEM for it and every node below it,
// children before their parent, each node still readable during its
// report; when the selection goes with them, the next sibling, else the
// parent, else the previous sibling is selected afterwards.
class CTreeCtrl : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"SysTreeView32", u"", style, rect, parent, id);
    }
    // Null when the parent or the place is not a node of this tree.
    HTREEITEM InsertItem(const TVINSERTSTRUCT& insert);
    HTREEITEM InsertItem(UINT mask, CStringView text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(CStringView text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(CStringView text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    bool DeleteItem(HTREEITEM item);  // TVI_ROOT deletes every node
    bool DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT relation) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // The node shown after this one: its first child when expanded, else
    // the next sibling of it or of its nearest ancestor.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    bool ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }

    // Fills the fields `item.mask` names for item.hItem.
    bool GetItem(TVITEM* item) const;
    // Sets the fields `item.mask` names (state: the bits of stateMask).
    bool SetItem(const TVITEM& item);
    CString GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, CStringView text);
    uintptr_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, uintptr_t data);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    bool SetItemState(HTREEITEM item, UINT state, UINT mask);

    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; false for a node without
    // children, whose state stays as it is.
    bool Expand(HTREEITEM item, UINT code);
    // Expands every ancestor.
    bool EnsureVisible(HTREEITEM item);
    // Null clears the selection.
    bool SelectItem(HTREEITEM item);

    CImageList* SetImageList(CImageList* list, int type = TVSIL_NORMAL);
    CImageList* GetImageList(int type = TVSIL_NORMAL) const;
};

// ---- Spin buttons -----------------------------------------------------------
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// An up-down control. UDS_AUTOBUDDY takes the sibling created just before
// it as its buddy; UDS_ALIGNRIGHT puts it at the buddy's right edge, inside
// the buddy's old width; UDS_SETBUDDYINT keeps the buddy's text the
// position, as a plain decimal number (this layer never groups thousands);
// UDS_ARROWKEYS steps with Up and Down in the buddy. A step first sends
// UDN_DELTAPOS (nonzero vetoes); it stops at the ends of the range unless
// UDS_WRAP.
class CSpinButtonCtrl : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"msctls_updown32", u"", style, rect, parent, id);
    }
    void SetRange32(int lower, int upper);
    void SetRange(int lower, int upper) { SetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const;
    // With UDS_SETBUDDYINT, the buddy's number when its text is one.
    int GetPos32(bool* error = nullptr) const;
    int SetPos32(int position);  // clamped to the range; returns the old one
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
};

// ---- Tooltips and the size grip ---------------------------------------------
// Regions of windows with a text each.
class CToolTipCtrl : public CWnd {
public:
    bool Create(CWnd* parent, DWORD style = 0);
    // A region of `window` (its whole client area when rect is null).
    bool AddTool(CWnd* window, CStringView text, const RECT* rect = nullptr, UINT toolId = 0);
    void DelTool(CWnd* window, UINT toolId = 0);
    int GetToolCount() const;
    void Activate(bool activate);
    // Notes the pointer's position for the tip to show.
    void RelayEvent(const MSG* message);
    // The text of the first region of `window` that holds the point
    // (client coordinates); false when none does or the tips are inactive.
    bool HitTest(const CWnd* window, POINT point, CString* text) const;
    // The text for the last relayed pointer position; empty when none.
    CString GetCurrentText() const;
};

constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004;
constexpr DWORD SBS_SIZEBOX = 0x0008;
constexpr DWORD SBS_SIZEGRIP = 0x0010;

// Only the size box form: with SBS_SIZEBOXBOTTOMRIGHTALIGN it takes the
// system's scroll-bar size at the bottom right of the given rectangle.
class CScrollBar : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(u"ScrollBar", u"", style, rect, parent, id);
    }
};
