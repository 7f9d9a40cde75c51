// Dialogs: templates as data, dialog units, modal dialogs with data
// exchange, property sheets, and the common dialogs.
//
// Dialog units, the platform's rule: from the dialog font at the screen's
// resolution (height -MulDiv(points, dpi, 72)), baseUnitX is the average
// width of the 52 letters "A".."Z" "a".."z", taken as
// ((width of the 52 / 26) + 1) / 2 in integers, and baseUnitY is the font's
// cell height. A template's x and width become MulDiv(x, baseUnitX, 4)
// pixels, its y and height MulDiv(y, baseUnitY, 8); each of the four is
// mapped on its own and the rectangle is (x, y, x + cx, y + cy).
//
// Modal loops nest: a dialog may open another from any handler. Each runs
// in the back-end's modal loop, with its owner disabled meanwhile. When a
// back-end's loop returns while its dialog is still open (the headless
// back-end with nothing scripted left), the dialog gets the IDCANCEL
// command, and is ended as IDCANCEL should that leave it open.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

// A position and size in dialog units, as templates give them.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// One control of a dialog template.
struct DialogItem {
    DialogItem() = default;
    DialogItem(int id, WindowKind kind, CStringView text, DialogRect rect, DWORD style = 0,
               std::vector<CString> entries = {}, bool hidden = false)
        : id(id), kind(kind), text(text), rect(rect), style(style), hidden(hidden), entries(std::move(entries)) {}

    int id = -1;  // -1 for labels and frames nobody addresses
    WindowKind kind = WindowKind::Static;
    CString text;
    DialogRect rect;
    DWORD style = 0;  // the kind's own styles, WS_TABSTOP, WS_DISABLED...; WS_CHILD is implied
    bool hidden = false;  // created without WS_VISIBLE
    std::vector<CString> entries;  // a combo box's fixed entries, added in order
};

struct DialogTemplate {
    int id = 0;
    CString title;
    int cx = 0;  // the client area, in dialog units
    int cy = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    CString fontName = u"MS Shell Dlg";
    int fontPoints = 8;
    std::vector<DialogItem> items;
};

struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The template's font at the screen's resolution.
LOGFONT DialogFont(const DialogTemplate& dialogTemplate);
DialogBaseUnits GetDialogBaseUnits(const LOGFONT& font);
RECT DialogUnitsToPixels(const DialogRect& units, DialogBaseUnits base);

}  // namespace ui

class CDataExchange;

class CDialog : public CWnd {
public:
    // The template must outlive the dialog.
    explicit CDialog(const ui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the window
    // could not be made.
    virtual int DoModal();
    // Hides the dialog and ends its loop; the window goes when DoModal
    // returns.
    void EndDialog(int result);

    // Converts a rectangle in this dialog's units to pixels, each edge on
    // its own.
    void MapDialogRect(RECT* rect) const;
    // Runs DoDataExchange; on a failed exchange, false, with the dialog open
    // and the focus on the control that failed.
    bool UpdateData(bool saveAndValidate = true);
    // Puts the focus on a control; an edit box gets all its text selected.
    void GotoDlgCtrl(CWnd* control);

    const ui::DialogTemplate& GetTemplate() const { return dialogTemplate; }

protected:
    // True puts the focus on the first control that takes it; false says
    // the handler placed the focus itself. The default loads the controls
    // (UpdateData(false)).
    virtual bool OnInitDialog();
    // The default saves the controls and ends with IDOK when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange);

    // Handles IDOK and IDCANCEL.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Makes the window and its controls; `child` for a page in a sheet.
    bool CreateFromTemplate(CWnd* parent, bool child);

    CWnd* m_pParentWnd;

private:
    const ui::DialogTemplate& dialogTemplate;
    ui::DialogBaseUnits baseUnits;
};

// One exchange between a dialog's members and its controls. Fail stops it
// (as an exception UpdateData catches) with the focus on the control last
// prepared.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;

private:
    HWND lastControl = nullptr;
};

// The exchange functions of the dialogs. An integer box accepts optional
// white space, an optional sign and decimal digits that fit 32 bits, with
// white space after; anything else shows "Please enter an integer." and
// fails.
void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_Check(CDataExchange* exchange, int id, int& value);
// Subclasses the control with `control` the first time.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// ---- Property sheets --------------------------------------------------------
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;
constexpr DWORD PSP_HASHELP = 0x0020;
// The ids of the sheet's own controls.
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

class CPropertySheet;

// A page's window is made the first time the page is shown. Leaving the
// page (OnKillActive) saves its controls; OK on the sheet runs OnApply of
// every page whose window exists, so a page never shown keeps its members
// exactly as they were given.
class CPropertyPage : public CDialog {
public:
    // The caption defaults to the template's title.
    explicit CPropertyPage(const ui::DialogTemplate& dialogTemplate, CStringView caption = {});

    struct {
        DWORD dwFlags = 0;
    } m_psp;

    CString GetCaption() const { return caption; }

    virtual bool OnSetActive();
    virtual bool OnKillActive();  // default: UpdateData(true)
    virtual bool OnApply();       // default: OnOK, then true
    void OnOK() override;         // default: nothing more
    void OnCancel() override;     // default: nothing more
    // The sheet's Help button while this page is shown.
    virtual void OnHelp();

private:
    friend class CPropertySheet;
    CString caption;
};

// A modal sheet: a tab per page above the pages, then OK, Cancel, Apply
// (unless PSH_NOAPPLYNOW) and Help (with PSH_HASHELP) at the bottom right.
class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(CStringView caption, CWnd* parent = nullptr, UINT selectPage = 0);

    struct {
        DWORD dwFlags = 0;
        UINT nStartPage = 0;
    } m_psh;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    // Leaves the current page (which may refuse) and shows another.
    bool SetActivePage(int index);
    int DoModal() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Leaves the active page, then applies every page made; false when one
    // refuses, which is then shown.
    bool Apply();
    // Makes the page's window the first time, then shows it.
    void ShowPage(int index);
    ui::DialogTemplate layout;
    CString caption;
    std::vector<CPropertyPage*> pages;
    int active = -1;
};

// ---- Common dialogs and the message box -------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

// Owned by the active modal window; returns the button pressed.
int AfxMessageBox(CStringView text, UINT type = MB_OK);

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_ANYCOLOR = 0x0100;

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    int DoModal();  // IDOK or IDCANCEL
    COLORREF GetColor() const { return m_cc.rgbResult; }

    struct {
        DWORD Flags;
        COLORREF rgbResult;  // the initial colour, then the chosen one
    } m_cc;

private:
    CWnd* parent;
};

constexpr DWORD OFN_READONLY = 0x0001;
constexpr DWORD OFN_HIDEREADONLY = 0x0004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

class CFileDialog {
public:
    // `filter` in the platform's form: "All Files (*.*)|*.*||".
    CFileDialog(bool open, CStringView defaultExtension = {}, CStringView fileName = {}, DWORD flags = 0,
                CStringView filter = {}, CWnd* parent = nullptr);
    int DoModal();  // IDOK or IDCANCEL
    CString GetPathName() const { return path; }

private:
    bool open;
    CString extension;
    CString path;
    DWORD flags;
    CString filter;
    CWnd* parent;
};

// Choosing an existing folder; a back-end without a folder picker (an older
// table) answers as cancelled.
class CFolderDialog {
public:
    explicit CFolderDialog(CStringView title = {}, CStringView initialFolder = {}, CWnd* parent = nullptr);
    int DoModal();  // IDOK or IDCANCEL
    CString GetFolderPath() const { return path; }

private:
    CString title;
    CString path;  // the initial folder, then the chosen one
    CWnd* parent;
};
