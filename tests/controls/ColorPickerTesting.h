// What the colour picker's and popup's tests share: a parent window that
// keeps the picker's notifications, a picker in it, and the popup it opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/ColorPicker.h"
#include "platform/RecordingDC.h"
#include "tests/support/UiDriver.h"

namespace picker_testing {

constexpr int kPickerId = 1001;
constexpr COLORREF kSlateGray = RGB(0x70, 0x80, 0x90);  // cell 10

struct Note {
    UINT message = 0;
    COLORREF color = 0;
    LPARAM lParam = 0;
    friend bool operator==(const Note&, const Note&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Note& note) {
    static const char* const names[] = {"SELCHANGE", "DROPDOWN", "CLOSEUP", "SELENDOK", "SELENDCANCEL"};
    char color[16];
    std::snprintf(color, sizeof color, "0x%08X", note.color);
    return out << names[note.message - PICKER_SELCHANGE] << " " << color << " " << note.lParam;
}

// Keeps every picker notification it gets.
class NoteTaker : public CWnd {
public:
    std::vector<Note> notes;
    std::vector<Note> Only(UINT message) const {
        std::vector<Note> found;
        for (const Note& note : notes) {
            if (note.message == message) found.push_back(note);
        }
        return found;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= PICKER_SELCHANGE && message <= PICKER_SELENDCANCEL) {
            notes.push_back(Note{message, COLORREF(wParam), lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A parent window with its client area at `at` on the screen and a picker
// at (10, 10) in it, on the headless back-end or on `backend` (which must
// outlive the harness).
struct Harness {
    explicit Harness(int dpi = 96, POINT at = POINT{100, 100}, const ui::UiBackend* backend = nullptr,
                     int pickerWidth = 100)
        : ui(dpi) {
        if (backend != nullptr) ui::UseBackend(backend);
        EXPECT_TRUE(parent.CreateEx(0, u"Window", u"Dialog", WS_POPUP | WS_VISIBLE,
                                    RECT{at.x, at.y, at.x + 400, at.y + 300}, nullptr, 0));
        EXPECT_TRUE(picker.Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 10 + pickerWidth, 30},
                                  &parent, kPickerId));
    }
    ~Harness() {
        parent.DestroyWindow();
        ui::UseBackend(nullptr);
    }

    // The open popup: it holds the mouse capture.
    static CColorPopup* Popup() { return dynamic_cast<CColorPopup*>(CWnd::GetCapture()); }
    CColorPopup* Open() {
        ui::input::Click(picker.GetSafeHwnd());
        CColorPopup* popup = Popup();
        EXPECT_NE(popup, nullptr) << "no popup opened";
        return popup;
    }

    UiDriver ui;
    NoteTaker parent;
    CColorPicker picker;
};

inline POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

inline void MoveTo(CColorPopup& popup, POINT point) {
    ui::input::Mouse(popup.GetSafeHwnd(), WM_MOUSEMOVE, point);
}

inline std::vector<std::string> Lines(const CRecordingDC& dc) {
    std::vector<std::string> lines;
    for (const DrawCall& call : dc.Calls()) lines.push_back(ToString(call));
    return lines;
}

// The headless back-end measuring text by the recording surface's rule
// (|lfHeight| high, half that wide per code unit), so layouts come out in
// round numbers.
inline const ui::UiBackend& MeasuringBackend() {
    static const ui::UiBackend backend = [] {
        ui::UiBackend table = headless::Backend();
        table.createDC = [](HWND) -> std::unique_ptr<CDC> { return std::make_unique<CRecordingDC>(); };
        return table;
    }();
    return backend;
}

}  // namespace picker_testing
