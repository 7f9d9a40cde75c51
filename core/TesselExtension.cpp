/*
 * Builds an element with its default settings, answers the host's simpler calls and runs the
 * properties sheet. SetDefaults and an accepted sheet both end in StoreBreakpointData, which files
 * the sizes under currentBreakpoint. Many host calls return a constant or do nothing, yet they
 * must stay, because the host relies on the slot order.
 */
#include "core/TesselExtension.h"

#include <utility>

#include "core/Fields.h"
#include "dialogs/PropertiesDlg.h"
#include "dialogs/StylePage.h"

// Registered by the module's start-up; Copy and Paste of the General page
// use it.
uint16_t MenuClipboardFormat = 0;

CTesselExtension::CTesselExtension() {
    // The breakpoint is set before the defaults so that SetDefaults files its
    // sizes under "-1".
    currentBreakpoint = -1;
    SetDefaults();
}

// No tree walk is needed here: each CMenuItem in `items` frees its own subtree without recursion.
CTesselExtension::~CTesselExtension() = default;

void CTesselExtension::SetDefaults() {
    elementId = 0;
    fontName = u"Arial";
    fontSize = 12;
    fontStyle = 0;
    // COLORREF holds red in its low byte. The defaults are greys with three equal bytes, so the
    // order matters only once a tinted value goes in.
    textColor = 0xFFFFFF;
    textHoverColor = 0xDEDEDE;
    borderColor = 0x212121;
    borderWidth = 1;
    backgroundColor = 0xC0C0C0;
    duration = 200;
    easing = 3;
    iconSize = 32;
    spacing = 4;
    shadowColor = 0x000000;
    shadowHoverColor = 0x000000;
    shadowOffsetX = 1;
    shadowOffsetY = 1;
    shadowBlur = 4;
    shadowAlpha = 255;
    iconFontName = u"Font Awesome";
    inlineSvg = 0;
    iconFontLibraryFolder.clear();

    struct Default {
        const char16_t* text;
        const char16_t* icon;
        COLORREF color;
    };
    static constexpr Default kItems[] = {
        {u"Email", u"envelope", 0xC0C0C0},     {u"Facebook", u"facebook", 0x949494},
        {u"Instagram", u"instagram", 0x808080}, {u"Twitter", u"twitter", 0x606060},
        {u"YouTube", u"youtube", 0x383838},
    };
    // The entries are appended, so `items` is expected to be empty, as it is in the constructor.
    for (const Default& d : kItems) {
        CMenuItem item;
        item.text = d.text;
        item.icon = d.icon;
        item.color = d.color;
        items.push_back(std::move(item));
    }
    StoreBreakpointData();
}

// Separate from the 100 that Serialize writes at the head of the stream.
int CTesselExtension::GetVersion() { return 11; }
int CTesselExtension::UseDIV() { return 1; }
int CTesselExtension::GetDisplayMode() { return 3; }

void CTesselExtension::GetMinimumSize(int& width, int& height) {
    width = 16;
    height = 16;
}

void CTesselExtension::Move(const RECT* rect) {
    if (rect != nullptr) bounds = *rect;
}

void CTesselExtension::SetID(int id) { elementId = id; }

void CTesselExtension::SetSiteStructure(const char16_t* xml) {
    // Null goes on to Parse as an empty view, whereas Move ignores a null argument.
    siteStructure.Parse(xml != nullptr ? CStringView(xml) : CStringView());
}

// Empty-text group.
CString CTesselExtension::GetBeginOfBodyHTML() { return {}; }
CString CTesselExtension::GetBkColor() { return {}; }
CString CTesselExtension::GetBkImage() { return {}; }
CString CTesselExtension::GetDocumentReadyScript() { return {}; }
CString CTesselExtension::GetEndOfBodyHTML() { return {}; }
CString CTesselExtension::GetHeaderHtml() { return {}; }
CString CTesselExtension::GetStartofPageHTML() { return {}; }
CString CTesselExtension::GetUniqueName() { return {}; }

// No-op group.
void CTesselExtension::SetAssetFileName(int, const char16_t*) {}
void CTesselExtension::SetRootFolder(const char16_t*) {}
void CTesselExtension::SetSharedFolder(const char16_t*) {}
void CTesselExtension::SetStyleSheet(const char16_t*) {}
void CTesselExtension::SetUniqueName(const char16_t*) {}

// Zero group.
int CTesselExtension::GetAssetCount() { return 0; }
int CTesselExtension::IncludePngFix() { return 0; }

CString CTesselExtension::GetAssetFileName(int) { return {}; }
CString CTesselExtension::GetTheme() { return {}; }

// The pages work on copies; only OK brings them back, so Cancel leaves the
// element exactly as it was.
void CTesselExtension::Properties(CWnd* parent) {
    CPropertySheet sheet(u"Glidebar", parent, 0);
    // There is no Apply button, so OK is the one way to commit. The Help button needs its flag on
    // the sheet and on the page.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    CPropertiesDlg general;
    CStylePage style;
    general.m_psp.dwFlags |= PSP_HASHELP;
    style.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&style);

    general.items = items;
    // The page gets the address of the element's own document, not a copy.
    general.siteStructure = &siteStructure;
    general.iconFontName = iconFontName;
    general.iconFontLibraryFolder = iconFontLibraryFolder;
    general.inlineSvg = inlineSvg;
    // The receiver comes first: element to page here, page to element after OK.
    ForEachStyleSetting(CopyValue, style, *this);
    if (sheet.DoModal() != IDOK) return;

    // ReplaceItems also resets the link lookup, whose cursor holds addresses of the old lists.
    ReplaceItems(std::move(general.items));
    iconFontName = general.iconFontName;
    inlineSvg = general.inlineSvg;
    ForEachStyleSetting(CopyValue, *this, style);
    // Must follow the copy back, or the sizes from before the dialog would be filed.
    StoreBreakpointData();
}
