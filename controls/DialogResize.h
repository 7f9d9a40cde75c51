// A dialog whose controls follow its size: a resize map lists them with how
// each edge follows the change of the dialog's width and height from the
// size it had when the layout was recorded (InitResize). Adds a size grip
// and keeps a minimum size.
//
// The map: pairs (control id, flags) ended by (-1, 0). The pairs
// (-1, kBeginGroup) and (-1, kEndGroup) enclose a group, whose members
// share the change in proportion to their place in the group's bounding
// rectangle; other pairs with id -1 are ignored, as are controls the
// dialog lacks.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/Dialog.h"

class CDialogResize : public CDialog {
public:
    static constexpr DWORD kSizeX = 0x0001;    // the right edge follows the width
    static constexpr DWORD kSizeY = 0x0002;    // the bottom edge follows the height
    static constexpr DWORD kMoveX = 0x0004;    // the control moves with the width
    static constexpr DWORD kMoveY = 0x0008;    // the control moves with the height
    static constexpr DWORD kRepaint = 0x0010;  // repainted whole after every layout
    static constexpr DWORD kBeginGroup = 0x1000;
    static constexpr DWORD kEndGroup = 0x2000;
    static constexpr DWORD kGripper = 0x4000;  // the entry of the size grip
    static constexpr int kGripperId = 59393;

    struct ResizeMapEntry {
        int id;
        DWORD flags;
    };
    // One laid-out control. A group's first entry carries kBeginGroup and
    // the number of its members in bits 16 to 23.
    struct ResizeEntry {
        int id = 0;
        DWORD flags = 0;
        RECT rect;  // in client coordinates when the layout was recorded
    };

    using CDialog::CDialog;

    // Records the layout; the derived dialog calls it when it starts. A
    // group end without a start, an empty group and a group of more than
    // 255 controls are programming errors: std::invalid_argument.
    void InitResize(bool addGripper, bool useMinTrackSize, DWORD forcedStyle);
    // Places every recorded control for a client area of cx × cy.
    void UpdateLayout(int cx, int cy);
    // The class's resize map; the base class has none.
    virtual std::span<const ResizeMapEntry> GetDlgResizeMap() const;

    std::vector<ResizeEntry> resizeData;
    SIZE dialogSize;
    POINT minTrackSize{-1, -1};  // -1: no limit
    bool hasGripper = false;
    CScrollBar gripper;

protected:
    // Hides the grip while maximised; lays out unless minimised.
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    void PlaceGroup(std::span<const ResizeEntry> members, int dx, int dy);
};
