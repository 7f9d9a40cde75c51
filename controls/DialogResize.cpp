/*
 * Lays out a dialog's controls again whenever its size changes. InitResize records the client size
 * and the rectangle of each mapped control; OnSize later passes the new client size to
 * UpdateLayout, which moves the controls through Finish, handing groups to PlaceGroup. The edges
 * that follow the dialog are computed from the recorded rectangles and the total change since
 * recording, not from the last layout, so rounding does not build up over many small resizes.
 * Until InitResize has run there are no entries, and a size change only redraws.
 */
#include "controls/DialogResize.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Any of these flags makes Finish call SetWindowPos; an entry with none of them is left untouched.
constexpr DWORD kPlacing = CDialogResize::kSizeX | CDialogResize::kSizeY | CDialogResize::kMoveX |
                           CDialogResize::kMoveY | CDialogResize::kRepaint;
// The count sits above the flag bits, the highest of which is 0x4000: a group of 3 adds 0x30000 to
// its first entry.
constexpr int kCountShift = 16;

// A control's rectangle in the dialog's client coordinates.
RECT RectIn(const CWnd& dialog, const CWnd& control) {
    RECT rect;
    control.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

bool SizesX(DWORD flags) { return (flags & CDialogResize::kSizeX) != 0; }
bool SizesY(DWORD flags) { return (flags & CDialogResize::kSizeY) != 0; }
bool PlacesX(DWORD flags) { return (flags & (CDialogResize::kSizeX | CDialogResize::kMoveX)) != 0; }
bool PlacesY(DWORD flags) { return (flags & (CDialogResize::kSizeY | CDialogResize::kMoveY)) != 0; }

// The rectangle must already hold the present edges for an axis that is not placed, because
// position and size are always set together.
void Finish(CWnd& control, DWORD flags, const RECT& rect) {
    if (flags & CDialogResize::kRepaint) control.Invalidate();
    if (flags & kPlacing)
        control.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// One axis of a group member: its near and far edges in the recorded and
// the present layout, the group's start and extent on that axis, and the
// change of the dialog's size.
struct Axis {
    int recordedNear;
    int recordedFar;
    // References into the caller's rectangle, so that PlaceInGroup changes it in place.
    int& presentNear;
    int& presentFar;
    int groupStart;
    int groupExtent;
    int delta;
};

// The member's new edges on one axis, in proportion to its place in the
// group; `nextEdge` is where the following member started when it lay
// beyond this one, so that the gap between them keeps its size.
void PlaceInGroup(const Axis& axis, bool sizes, std::optional<int> nextEdge) {
    const int scaled = axis.groupExtent + axis.delta;
    // Taken before the near edge is overwritten below, since a member that only moves must keep
    // its present extent.
    const int extent = axis.presentFar - axis.presentNear;
    // With a group from 10, 200 wide, growing by 100, a member recorded at 60 to 110 starts at 10
    // + 50 * 300 / 200 = 85. If it sizes and has no next edge, it ends at 10 + 100 * 300 / 200 =
    // 160. With a next member recorded at 120 it ends at 110 + 165 + 10 - 120 = 165; that member
    // starts at 175, so the recorded gap of 10 stays.
    axis.presentNear = axis.groupStart + MulDiv(axis.recordedNear - axis.groupStart, scaled, axis.groupExtent);
    if (!sizes) axis.presentFar = axis.presentNear + extent;
    else if (!nextEdge) axis.presentFar = axis.groupStart + MulDiv(axis.recordedFar - axis.groupStart, scaled, axis.groupExtent);
    else axis.presentFar = axis.recordedFar + MulDiv(*nextEdge - axis.groupStart, scaled, axis.groupExtent) +
                           axis.groupStart - *nextEdge;
}

}  // namespace

std::span<const CDialogResize::ResizeMapEntry> CDialogResize::GetDlgResizeMap() const { return {}; }

void CDialogResize::InitResize(bool addGripper, bool useMinTrackSize, DWORD forcedStyle) {
    // The style is changed unless all the forced bits are already set.
    if ((GetStyle() & forcedStyle) != forcedStyle) ModifyStyle(0, forcedStyle);
    resizeData.clear();
    minTrackSize = POINT{-1, -1};
    RECT client;
    GetClientRect(&client);
    // The client size is the zero point for every later dx and dy, so it has to belong to the same
    // moment as the recorded rectangles.
    dialogSize = SIZE{client.Width(), client.Height()};
    hasGripper = false;
    if (addGripper && GetDlgItem(kGripperId) == nullptr) {
        gripper.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                       client, this, kGripperId);
        if (gripper.GetSafeHwnd() != nullptr) {
            hasGripper = true;
            resizeData.push_back({kGripperId, kMoveX | kMoveY | kRepaint | kGripper, RectIn(*this, gripper)});
        }
    }
    if (useMinTrackSize) {
        RECT window;
        // The whole window with its frame, unlike dialogSize, because ptMinTrackSize limits the
        // window and not its client area.
        GetWindowRect(&window);
        minTrackSize = POINT{window.Width(), window.Height()};
    }
    // Index in resizeData where the open group's first member goes; empty outside a group.
    std::optional<size_t> groupStart;
    for (const ResizeMapEntry& entry : GetDlgResizeMap()) {
        if (entry.id == -1) {
            if (entry.flags == 0) break;
            if (entry.flags == kBeginGroup) {
                groupStart = resizeData.size();
            } else if (entry.flags == kEndGroup) {
                if (!groupStart) throw std::invalid_argument("a resize group ends without a start");
                // Counts recorded entries, not map pairs, so controls the dialog lacks do not
                // enlarge the group.
                const size_t count = resizeData.size() - *groupStart;
                // One throw for both: with two, GCC 12 at -O2 takes groupStart
                // below for possibly unset and fails the build.
                if (count == 0 || count > 0xFF)
                    throw std::invalid_argument(count == 0 ? "a resize group is empty"
                                                           : "a resize group holds more than 255 controls");
                resizeData[*groupStart].flags |= DWORD(count) << kCountShift;
                groupStart.reset();
            }
            continue;
        }
        const CWnd* control = GetDlgItem(entry.id);
        if (control == nullptr) continue;
        // The mark goes to the first member actually found: if the group's first listed control is
        // missing, the next one present carries it.
        const DWORD begin = groupStart && *groupStart == resizeData.size() ? kBeginGroup : 0;
        resizeData.push_back({entry.id, entry.flags | begin, RectIn(*this, *control)});
    }
}

void CDialogResize::UpdateLayout(int cx, int cy) {
    const int dx = cx - dialogSize.cx;
    const int dy = cy - dialogSize.cy;
    for (size_t i = 0; i < resizeData.size();) {
        const ResizeEntry& entry = resizeData[i];
        if (entry.flags & kBeginGroup) {
            // A group start the map left open counts as a group of one.
            const size_t count = std::clamp<size_t>((entry.flags >> kCountShift) & 0xFF, 1, resizeData.size() - i);
            PlaceGroup(std::span(resizeData).subspan(i, count), dx, dy);
            i += count;
            continue;
        }
        // Advanced before the checks, so that skipping a vanished control cannot stall the loop.
        ++i;
        CWnd* control = GetDlgItem(entry.id);
        if (control == nullptr) continue;
        // Starts from the present rectangle, so an axis without flags keeps whatever position the
        // control has now.
        RECT rect = RectIn(*this, *control);
        // Recorded at 100 to 200 with the dialog 50 wider, a control that moves goes to 150 to
        // 250, while one that only sizes keeps its left edge and ends at 250.
        if (PlacesX(entry.flags)) {
            rect.right = entry.rect.right + dx;
            if (entry.flags & kMoveX) rect.left = entry.rect.left + dx;
        }
        if (PlacesY(entry.flags)) {
            rect.bottom = entry.rect.bottom + dy;
            if (entry.flags & kMoveY) rect.top = entry.rect.top + dy;
        }
        Finish(*control, entry.flags, rect);
    }
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDialogResize::PlaceGroup(std::span<const ResizeEntry> members, int dx, int dy) {
    // The bounding rectangle comes from the recorded members, including any whose control has
    // since gone, so the proportions stay the same from one layout to the next.
    RECT group = members.front().rect;
    for (const ResizeEntry& member : members) {
        group.left = std::min(group.left, member.rect.left);
        group.top = std::min(group.top, member.rect.top);
        group.right = std::max(group.right, member.rect.right);
        group.bottom = std::max(group.bottom, member.rect.bottom);
    }
    for (size_t k = 0; k < members.size(); ++k) {
        const ResizeEntry& member = members[k];
        CWnd* control = GetDlgItem(member.id);
        if (control == nullptr) continue;
        RECT rect = RectIn(*this, *control);
        // Where the next member starts, when it lies beyond this one along
        // an axis both of them stretch on; the one value serves both axes.
        std::optional<int> nextEdge;
        const bool sizes = SizesX(member.flags) || SizesY(member.flags);
        if (k + 1 < members.size() && sizes && (SizesX(members[k + 1].flags) || SizesY(members[k + 1].flags))) {
            const ResizeEntry& next = members[k + 1];
            if (const CWnd* nextControl = GetDlgItem(next.id)) {
                // Neither this member nor the next has been moved in this pass, so both present
                // rectangles stem from the same earlier state and can be compared. The edge handed
                // on is the recorded one, which PlaceInGroup scales.
                const RECT nextRect = RectIn(*this, *nextControl);
                if (SizesX(member.flags) && SizesX(next.flags)) {
                    if (nextRect.left >= rect.right) nextEdge = next.rect.left;
                } else if (SizesY(member.flags) && SizesY(next.flags)) {
                    if (nextRect.top >= rect.bottom) nextEdge = next.rect.top;
                }
            }
        }
        if (PlacesX(member.flags))
            PlaceInGroup({member.rect.left, member.rect.right, rect.left, rect.right, group.left, group.Width(), dx},
                         SizesX(member.flags), nextEdge);
        if (PlacesY(member.flags))
            PlaceInGroup({member.rect.top, member.rect.bottom, rect.top, rect.bottom, group.top, group.Height(), dy},
                         SizesY(member.flags), nextEdge);
        Finish(*control, member.flags, rect);
    }
}

void CDialogResize::OnSize(UINT type, int cx, int cy) {
    if (hasGripper) {
        if (type == SIZE_MAXIMIZED) gripper.ShowWindow(SW_HIDE);
        else if (type == SIZE_RESTORED) gripper.ShowWindow(SW_SHOW);
    }
    // A minimised window reports an empty client area, which would squeeze the controls together.
    if (type != SIZE_MINIMIZED) UpdateLayout(cx, cy);
}

void CDialogResize::OnGetMinMaxInfo(MINMAXINFO* info) {
    // A -1 in either coordinate switches the limit off and leaves the system's minimum in place.
    if (minTrackSize.x != -1 && minTrackSize.y != -1) info->ptMinTrackSize = minTrackSize;
    CDialog::OnGetMinMaxInfo(info);
}
