// The editor's window: the element drawn on a canvas as a host's design
// view shows it, with buttons to edit its properties, publish it and save
// it. Written against the window layer only, so the tests drive it headless
// and the screen's back-end shows it.
//
// Layout (client area, resized with the window): the canvas fills all but
// a margin and a row of buttons at the bottom, Properties, Publish, Save and
// Site at the left and Close at the right; the element sits centred in the
// canvas at its box's size, or at the canvas's margin when it is larger.
#pragma once

#include <string>

#include "core/TesselExtension.h"
#include "platform/ui/Dialog.h"
#include "tools/glidebar/Publish.h"

namespace cli {

// The window's controls; Close is IDCANCEL.
constexpr int kEditorCanvas = 1000;
constexpr int kEditorProperties = 1001;
constexpr int kEditorPublish = 1002;
constexpr int kEditorSave = 1003;
constexpr int kEditorSite = 1004;

// The settings section the editor keeps its publishing choices in.
constexpr CStringView kEditorSection = u"Editor";

// The page options of the last publishing (folder, id, size, publish-folder
// rules) as the settings store holds them, else the defaults.
PageOptions RememberedPublishing();
void RememberPublishing(const PageOptions& options);

class CEditorWindow;

// Draws the element; a double-click on it opens its properties.
class CEditorCanvas : public CWnd {
public:
    explicit CEditorCanvas(CEditorWindow& editor) : editor(editor) {}

protected:
    void OnPaint() override;
    void OnLButtonDblClk(UINT flags, POINT point) override;

private:
    CEditorWindow& editor;
};

class CEditorWindow : public CDialog {
public:
    // `file` is where Save writes the element; `page` gives the element's
    // box and everything Publish hands on (its folder is the one offered
    // first).
    CEditorWindow(CTesselExtension& element, std::string file, PageOptions page);
    ~CEditorWindow() override;

    // The element's stream differs from the one last loaded or saved.
    bool IsModified() const { return modified; }
    // Where the element is drawn, in the canvas's client coordinates.
    RECT ElementRect() const;
    // "NAME - Glidebar", NAME marked with '*' while modified.
    CString Title() const;

    void EditProperties();
    // Writes the file whole or not at all; a failure is a message box and
    // false.
    bool Save();
    void Publish();
    // Makes the site structure the page links are picked from out of the
    // HTML files of a chosen folder.
    void ChooseSite();

protected:
    bool OnInitDialog() override;
    // Close: with unsaved changes, asks to save (Yes), discard (No) or stay
    // (Cancel).
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    friend class CEditorCanvas;
    std::string Stream() const;
    void Layout(int cx, int cy);
    void Changed();

    CTesselExtension& element;
    const std::string file;
    PageOptions page;
    std::string saved;  // the stream as loaded or last saved
    bool modified = false;
    CEditorCanvas canvas{*this};
};

}  // namespace cli
