/*
 * Picks the process's back-end and forwards the window layer's service calls to it. A table set by
 * UseBackend wins, then the provider's answer, then the headless table; the wrappers ask Backend()
 * on each call, so a new choice takes effect at once. Most table entries may be null, and the
 * wrapper then gives a neutral answer or a fallback. Clipboard format names are kept here, outside
 * the table, under a lock of their own.
 */
#include "platform/ui/Backend.h"

#include <map>
#include <mutex>

#include "platform/Desktop.h"
#include "platform/headless/Headless.h"

namespace ui {
namespace {
struct Choice {
    const UiBackend* chosen = nullptr;
    const UiBackend* (*provider)() = nullptr;
    bool asked = false;
    const UiBackend* provided = nullptr;
};

Choice& TheChoice() {
    static Choice choice;
    return choice;
}
}  // namespace

void UseBackend(const UiBackend* backend) { TheChoice().chosen = backend; }

void SetBackendProvider(const UiBackend* (*provider)()) {
    TheChoice().provider = provider;
    // Asking again is what makes a provider set late count, even after Backend() has already been
    // used.
    TheChoice().asked = false;
    TheChoice().provided = nullptr;
}

const UiBackend& Backend() {
    Choice& choice = TheChoice();
    if (choice.chosen != nullptr) return *choice.chosen;
    if (!choice.asked && choice.provider != nullptr) {
        // Marked before the call, so a provider that itself calls Backend() gets the headless
        // table instead of recursing.
        choice.asked = true;
        choice.provided = choice.provider();
    }
    return choice.provided != nullptr ? *choice.provided : headless::Backend();
}

namespace {
struct Formats {
    std::mutex lock;
    // The transparent comparison lets a CStringView be looked up without building a CString.
    std::map<CString, UINT, std::less<>> numbers;
    std::vector<CString> names;  // by number - 0xC000
};

Formats& TheFormats() {
    static Formats formats;
    return formats;
}
}  // namespace

UINT RegisterClipboardFormat(CStringView name) {
    if (name.empty()) return 0;
    Formats& formats = TheFormats();
    const std::lock_guard<std::mutex> guard(formats.lock);
    const auto found = formats.numbers.find(name);
    if (found != formats.numbers.end()) return found->second;
    // Numbers follow the order of registration: the first name gets 0xC000, the third 0xC002. Both
    // containers must grow together, since ClipboardFormatName uses the number as an index.
    const auto number = UINT(0xC000 + formats.names.size());
    formats.numbers.emplace(CString(name), number);
    formats.names.emplace_back(name);
    return number;
}

CString ClipboardFormatName(UINT format) {
    Formats& formats = TheFormats();
    const std::lock_guard<std::mutex> guard(formats.lock);
    // Below 0xC000 this subtraction wraps around, so the range test on the next line has to look
    // at the format too.
    const size_t index = format - 0xC000u;
    return format >= 0xC000 && index < formats.names.size() ? formats.names[index] : CString();
}

bool SetClipboardData(UINT format, const std::vector<uint8_t>& data) {
    return Backend().setClipboard && Backend().setClipboard(format, data);
}

bool GetClipboardData(UINT format, std::vector<uint8_t>& data) {
    // Cleared first, so old bytes do not survive when the back-end has no clipboard entry.
    data.clear();
    return Backend().getClipboard && Backend().getClipboard(format, data);
}

bool IsClipboardFormatAvailable(UINT format) {
    return Backend().isClipboardFormatAvailable && Backend().isClipboardFormatAvailable(format);
}

bool OpenDocument(CStringView path) {
    return Backend().openDocument ? Backend().openDocument(path) : platform::OpenWithDefaultApplication(path);
}

// There is no fallback here: a back-end's table must fill in createDC.
std::unique_ptr<CDC> CreateScreenDC() { return Backend().createDC(nullptr); }

int ScreenDpi() { return Backend().screenDpi ? Backend().screenDpi() : 96; }

LOGFONT GetMessageFont() {
    if (Backend().messageFont) return Backend().messageFont();
    LOGFONT font;
    // Nine points at 96 dpi give 9 * 96 / 72 = 12, stored as -12 because a negative height means
    // the character height, not the cell height.
    font.lfHeight = -MulDiv(9, ScreenDpi(), 72);
    font.lfWeight = FW_NORMAL;
    font.SetFaceName(u"sans-serif");
    return font;
}

bool IsAppThemed() { return Backend().isAppThemed && Backend().isAppThemed(); }

HTHEME OpenThemeData(HWND window, CStringView classList) {
    return Backend().openTheme ? Backend().openTheme(window, classList) : nullptr;
}

// The nonzero answer tells the caller that nothing was drawn and that it has to paint the part
// itself.
int DrawThemeBackground(HTHEME theme, CDC& dc, int part, int state, const RECT& rect, const RECT* clip) {
    if (theme == nullptr || !Backend().drawThemeBackground) return 1;
    return Backend().drawThemeBackground(theme, dc, part, state, rect, clip);
}

int CloseThemeData(HTHEME theme) {
    return theme != nullptr && Backend().closeTheme ? Backend().closeTheme(theme) : 0;
}

}  // namespace ui

int GetSystemMetrics(int index) { return ui::Backend().systemMetric ? ui::Backend().systemMetric(index) : 0; }

COLORREF GetSysColor(int index) { return ui::Backend().systemColor ? ui::Backend().systemColor(index) : 0; }
