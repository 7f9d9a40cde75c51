#include "platform/ui/Backend.h"

#include <map>
#include <mutex>

#include "platform/Desktop.h"
#include "platform/headless/Headless.h"

namespace ui {
namespace {
const UiBackend*& Chosen() {
    static const UiBackend* chosen = nullptr;
    return chosen;
}
}  // namespace

void UseBackend(const UiBackend* backend) { Chosen() = backend; }

// The screen's back-end will be tried first once there is one.
const UiBackend& Backend() { return Chosen() != nullptr ? *Chosen() : headless::Backend(); }

UINT RegisterClipboardFormat(CStringView name) {
    if (name.empty()) return 0;
    static std::mutex lock;
    static std::map<CString, UINT, std::less<>> formats;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = formats.find(name);
    if (found != formats.end()) return found->second;
    const auto number = UINT(0xC000 + formats.size());
    formats.emplace(CString(name), number);
    return number;
}

bool SetClipboardData(UINT format, const std::vector<uint8_t>& data) {
    return Backend().setClipboard && Backend().setClipboard(format, data);
}

bool GetClipboardData(UINT format, std::vector<uint8_t>& data) {
    data.clear();
    return Backend().getClipboard && Backend().getClipboard(format, data);
}

bool IsClipboardFormatAvailable(UINT format) {
    return Backend().isClipboardFormatAvailable && Backend().isClipboardFormatAvailable(format);
}

bool OpenDocument(CStringView path) {
    return Backend().openDocument ? Backend().openDocument(path) : platform::OpenWithDefaultApplication(path);
}

std::unique_ptr<CDC> CreateScreenDC() { return Backend().createDC(nullptr); }

int ScreenDpi() { return Backend().screenDpi ? Backend().screenDpi() : 96; }

LOGFONT GetMessageFont() {
    if (Backend().messageFont) return Backend().messageFont();
    LOGFONT font;
    font.lfHeight = -MulDiv(9, ScreenDpi(), 72);
    font.lfWeight = FW_NORMAL;
    font.SetFaceName(u"sans-serif");
    return font;
}

bool IsAppThemed() { return Backend().isAppThemed && Backend().isAppThemed(); }

HTHEME OpenThemeData(HWND window, CStringView classList) {
    return Backend().openTheme ? Backend().openTheme(window, classList) : nullptr;
}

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
