// The layer's own view of a window: the record behind an HWND, and the
// helpers its source files share. Not for callers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

namespace ui {

struct TreeNode {
    TreeNode* parent = nullptr;
    TreeNode* firstChild = nullptr;
    TreeNode* lastChild = nullptr;
    TreeNode* prev = nullptr;
    TreeNode* next = nullptr;
    CString text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM data = 0;
    bool reported = false;  // its deletion was reported; the report's handler may destroy the tree
    bool live = false;  // false while the slot waits in the free chain (through next)
};

// The nodes of one tree, in blocks the tree owns, so a handle is checked by
// where it points among a few blocks: a hash set of the handles cost every
// insertion and deletion a few cache misses, and a tree of 100,000 nodes
// took nearly four times as long per node as one of 1,000. A deleted node's
// slot is reused; the blocks go with the last node.
class TreeNodes {
public:
    TreeNode* New();
    void Delete(TreeNode* node);
    // The live node at this address, or null.
    TreeNode* Find(const void* handle) const;
    size_t size() const { return m_live; }

private:
    struct Block {
        uintptr_t start = 0;
        size_t count = 0;
        std::unique_ptr<TreeNode[]> nodes;
    };
    std::vector<Block> m_blocks;  // by address
    TreeNode* m_free = nullptr;
    size_t m_capacity = 0;
    size_t m_live = 0;
};

struct ComboEntry {
    CString text;
    uintptr_t data = 0;
    int height = 0;  // owner-drawn variable boxes
};

struct Tool {
    HWND window = nullptr;
    UINT id = 0;
    RECT rect;
    bool wholeClient = false;
    CString text;
};

struct WindowRecord {
    WindowRecord() = default;
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;

    WindowKind kind = WindowKind::Window;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    std::vector<HWND> children;  // creation order
    std::vector<HWND> owned;     // top-level windows it owns
    bool destroying = false;
    int id = 0;
    CString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;
    LOGFONT font;
    bool redraw = true;
    unsigned pendingPeerChanges = 0;  // collected while redraw is off

    CWnd* object = nullptr;             // receives the messages
    std::unique_ptr<CWnd> standIn;      // the layer's object for the kind
    void* peer = nullptr;               // the back-end's

    // Buttons.
    int check = BST_UNCHECKED;
    bool pressed = false;
    // Edits.
    int selStart = 0;
    int selEnd = 0;
    // Combo boxes; tab controls use entries and selection too.
    std::vector<ComboEntry> entries;
    int selection = -1;
    int itemHeight = 0;       // fixed height of entries
    int fieldHeight = 0;      // the selection field's
    int listHeight = 0;       // the dropped list's, from the creation height
    bool dropped = false;
    // Trees.
    TreeNode* firstRoot = nullptr;
    TreeNode* lastRoot = nullptr;
    TreeNode* selected = nullptr;
    TreeNodes nodes;  // freed with the record, without notifying
    bool deletingNodes = false;
    CImageList* imageList = nullptr;
    // Spin buttons.
    int lower = 0;
    int upper = 100;
    int position = 0;
    HWND buddy = nullptr;
    // Tooltips.
    std::vector<Tool> tools;
    bool toolsActive = true;
    CString currentTip;
    // Modal dialogs.
    bool inModalLoop = false;
    bool ended = false;
    int result = IDCANCEL;
};

// A friend of CWnd: routes a message to the window's protected handlers.
struct Access {
    static LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The record when the window exists, else null.
WindowRecord* Find(HWND window);
// In the order they were made.
const std::vector<HWND>& TopLevelWindows();
// A new window with its record; the peer is made by FinishCreate once the
// caller has filled in what the kind needs.
HWND CreateRecord(WindowKind kind, CStringView text, DWORD style, const RECT& rect, HWND parentOrOwner, int id,
                  CWnd* object);
void FinishCreate(HWND window);
WindowKind KindFromClassName(CStringView className);

// Tells the back-end, or keeps it for later while redraw is off.
void PeerChanged(HWND window, unsigned changes);
// WM_COMMAND to the parent, from a control.
void NotifyCommand(HWND control, UINT code);
// WM_NOTIFY to the parent, filling the header.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// The dialog a control belongs to at the top (a page's sheet), or null.
HWND TopLevelOf(HWND window);
bool AcceptsInput(HWND window);

// Combo box and tree internals shared with input handling.
void ComboSelect(HWND comboBox, int index);  // quietly
bool TreeSelect(HWND tree, TreeNode* node, UINT action);
bool TreeExpand(HWND tree, TreeNode* node, UINT code, bool byUser);
bool TreeDelete(HWND tree, HTREEITEM item);
bool SpinStep(HWND spin, int delta);
HWND SpinOfBuddy(HWND buddy);  // a spin with UDS_ARROWKEYS whose buddy it is
void AttachBuddy(HWND spin, HWND buddy);

// The cell height of a font on the screen.
int TextHeight(const LOGFONT& font);
// A drop-down combo box is as high as its selection field and frame; the
// height it was made with is its list's.
RECT FittedComboRect(HWND comboBox);
// The id of a dialog's BS_DEFPUSHBUTTON control, pages included; IDOK
// without one.
int DefaultId(HWND dialog);
// The first child that takes the focus: a visible, enabled tab stop.
HWND FirstTabStop(HWND container);
// Focus on a control, with an edit box's text all selected.
void FocusControl(HWND control);

}  // namespace ui
