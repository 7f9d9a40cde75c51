// The element object and its host interface.
//
// The host drives an element only through the virtual functions below; their
// declaration order is the interface's slot order (the destructor first) and
// must never change. Text arguments are zero-terminated UTF-16 strings that
// the element copies; text results are returned by value. String arrays
// passed in for filling are only appended to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Api.h"
#include "core/MenuItem.h"
#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/String.h"
#include "readers/XmlDocument.h"

class CArchive;
class CDC;
class CWnd;

class GLIDEBAR_API CTesselExtension {
public:
    CTesselExtension();
    CTesselExtension(const CTesselExtension&) = delete;
    CTesselExtension& operator=(const CTesselExtension&) = delete;

    // ---- Host interface, in slot order --------------------------------
    virtual ~CTesselExtension();                                          // 0
    virtual int GetVersion();                                             // 1
    virtual void Draw(CDC* dc, const RECT* rect);                         // 2
    virtual void Properties(CWnd* parent);                                // 3
    virtual CString GetHtml(const char16_t* unused);                      // 4
    virtual CString GetBeginOfBodyHTML();                                 // 5
    virtual int CopyFiles(const char16_t* destination, const char16_t*);  // 6
    virtual void Move(const RECT* rect);                                  // 7
    virtual void Serialize(CArchive& ar);                                 // 8
    virtual int UseDIV();                                                 // 9
    virtual void GetMinimumSize(int& width, int& height);                 // 10
    virtual CString GetBkColor();                                         // 11
    virtual CString GetBkImage();                                         // 12
    virtual CString GetDocumentReadyScript();                             // 13
    virtual void SetAssetFileName(int, const char16_t*);                  // 14
    virtual void SetSiteStructure(const char16_t* xml);                   // 15
    virtual void SetID(int id);                                           // 16
    virtual int GetAssetCount();                                          // 17
    virtual int GetURLCount();                                            // 18
    virtual CString GetURL(int index);                                    // 19
    virtual void SetURL(int index, const char16_t* url);                  // 20
    virtual CString GetEndOfBodyHTML();                                   // 21
    virtual int IncludePngFix();                                          // 22
    virtual CString GetAssetFileName(int);                                // 23
    virtual void SetRootFolder(const char16_t*);                          // 24
    virtual CString GetHeaderHtml();                                      // 25
    virtual void IncludeResource(CStringArray& resources);                // 26
    virtual CString GetTheme();                                           // 27
    virtual void SetPublishFolders(const CStringArray& folders);          // 28
    virtual void SetSharedFolder(const char16_t*);                        // 29
    virtual void SetStyleSheet(const char16_t*);                          // 30
    virtual void SetUniqueName(const char16_t*);                          // 31
    virtual CString GetStartofPageHTML();                                 // 32
    virtual CString GetUniqueName();                                      // 33
    virtual CString GetCSS();                                             // 34
    virtual void IncludeFonts(CStringArray& fonts);                       // 35
    virtual int GetDisplayMode();                                         // 36
    virtual void LoadBreakpointData(int breakpoint, int);                 // 37
    virtual CString GetBreakPointCSS(int, int, int breakpoint, int);      // 38
    virtual void SetFontLibraryFolder(const char16_t* iconFontLibrary,
                                      const char16_t* fontAwesome);       // 39
    virtual CString GetFontLibrary();                                     // 40

    // ---- Members the element and its dialogs use -----------------------
    void SetDefaults();
    void StoreBreakpointData();

    // Link table and publishing.
    CMenuItem* GetMenuItem(int index, int& counter, CMenuItem* parent);
    int GetURLCountMenu(const CMenuItem& entry);
    void CopyLinkedFiles(const CString& destination, const CMenuItem& entry);
    CString GetPublishSubFolder(CStringView path);
    CString PrepareImagesFolder(const CString& destination, CStringView path);
    CString GetRealURL(CStringView url);
    // Puts a new menu tree in place of `items`, as the properties sheet does
    // on OK, and makes the next link lookup start from the first entry.
    void ReplaceItems(std::vector<CMenuItem> newItems);

    // Page output.
    CString GetEasing();
    CString GetIconCSS(CStringArray& iconNames, int iconSize, int);

    // Icon fonts.
    void GetIconFontMap(CStringView fontName, CStringArray& entries);
    CString GetIconFontGlyph(CStringView fontName, CStringView iconName);
    CString GetFamilyName(CStringView fontName);
    CString GetIconFontFileName(CStringView fontName);
    CString GetFontAwesomeFileName();
    CString GetIconSVG(CStringView iconName, CStringView cssClass);
    CString GetFontAwesomeSVG(CStringView iconName, int& unitsPerEm, int& horizAdvX);
    CString GetMaterialIconSVG(CStringView iconName, int& unitsPerEm, int& horizAdvX);

    // ---- Settings (stored in the project stream) ------------------------
    int32_t elementId = 0;
    std::vector<CMenuItem> items;
    CString fontName;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    COLORREF textColor = 0;
    COLORREF textHoverColor = 0;
    COLORREF borderColor = 0;
    int32_t borderWidth = 0;
    COLORREF backgroundColor = 0;
    int32_t duration = 0;
    int32_t easing = 0;
    int32_t iconSize = 0;
    int32_t spacing = 0;
    COLORREF shadowColor = 0;
    COLORREF shadowHoverColor = 0;
    int32_t shadowOffsetX = 0;
    int32_t shadowOffsetY = 0;
    int32_t shadowBlur = 0;
    int32_t shadowAlpha = 0;
    CMapStringToString breakpointData;
    CString iconFontName;
    int32_t inlineSvg = 0;

    // ---- Context from the host (not stored) -----------------------------
    RECT bounds{};
    CXmlDocument siteStructure;
    CStringArray publishFolders;
    // Told of the "file://" path of each linked file that CopyFiles did not
    // copy. The host interface reports no failure; a host of this module
    // that wants to may set it.
    std::function<void(const CString& source)> onFileNotCopied;
    CString iconFontLibraryFolder;
    CString fontAwesomeFolder;

    // ---- Working state ---------------------------------------------------
    int32_t currentBreakpoint = -1;
    CMapStringToString glyphCache;
    // Where the previous GetURL or SetURL stopped, so that a pass over the
    // links goes on from there (LinkTable.cpp): the list and position of the
    // entry at each level from the top down, with the list's storage address
    // and size at the time, and the count of item changes then.
    struct LinkStep {
        std::vector<CMenuItem>* list;
        size_t position;
        uintptr_t storage;
        size_t size;
    };
    std::vector<LinkStep> linkCursor;
    int linkCursorIndex = -1;  // the link number of the entry, -1 for none
    uint64_t linkCursorChanges = 0;
};

// The clipboard format registered under "TSL_MENU_DATA" when the module loads.
extern uint16_t MenuClipboardFormat;
