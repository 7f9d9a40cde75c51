// The module's entry points. These five are the only functions of C linkage
// the module exports; everything else but CTesselExtension is hidden.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Exports.h"
#include "platform/Bitmap.h"
#include "platform/gtk/GtkUi.h"
#include "platform/ui/Backend.h"
#include "resources/ToolbarBitmap.h"

namespace {

// The host and the loader call in through C frames that an exception must
// never cross: a failure inside answers the empty result (null, 0, nothing).
template <class Body>
auto Guarded(Body body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        return decltype(body())();
    }
}

// A host that chose no back-end gets the screen's when it has a display;
// nothing here opens one.
__attribute__((constructor)) void OnModuleLoad() {
    Guarded([] {
        MenuClipboardFormat = uint16_t(ui::RegisterClipboardFormat(u"TSL_MENU_DATA"));
        ui::SetBackendProvider(gtkui::ProvideBackend);
    });
}

// Copies at most length - 1 characters and a terminator. The result is the
// text's length capped at the buffer length; a zero-length buffer gets
// nothing written and the result 0.
int CopyText(CStringView text, char16_t* buffer, unsigned int length) {
    if (buffer == nullptr || length == 0) return 0;
    const size_t copied = std::min<size_t>(text.size(), length - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = u'\0';
    return int(std::min<size_t>(text.size(), length));
}

}  // namespace

extern "C" {

CTesselExtension* CreateExtensionObject() {
    return Guarded([] { return new CTesselExtension; });
}

void DeleteExtensionObject(CTesselExtension* object) {
    Guarded([object] { delete object; });
}

int GetDescription(char16_t* buffer, unsigned int length) {
    return Guarded([=] { return CopyText(u"Implements a horizontally stretchable menu.", buffer, length); });
}

int GetToolbarText(char16_t* buffer, unsigned int length) {
    return Guarded([=] { return CopyText(u"Glidebar", buffer, length); });
}

HBITMAP GetToolbarBitmap() {
    return Guarded([] {
        std::vector<uint8_t> pixels;
        pixels.reserve(ToolbarBitmapSize * ToolbarBitmapSize * 3);
        for (const char* row : ToolbarBitmapRows)
            for (int x = 0; x < ToolbarBitmapSize; ++x) {
                const uint32_t c = ToolbarBitmapColour(row[x]);
                pixels.push_back(uint8_t(c >> 16));  // blue
                pixels.push_back(uint8_t(c >> 8));   // green
                pixels.push_back(uint8_t(c));        // red
            }
        return platform::CreateBitmap24(ToolbarBitmapSize, ToolbarBitmapSize, pixels.data());
    });
}

}  // extern "C"
