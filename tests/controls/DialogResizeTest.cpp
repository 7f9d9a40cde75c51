/*
 * Runs resizable dialogs modally on the headless back-end and checks where their controls end up.
 * A small dialog class takes its resize map from the test, lets it place controls first and then
 * has the layout recorded while the dialog initialises. The checks run in a callback that has to
 * be registered before the modal call, because that call returns only when the dialog is over.
 * Positions are compared in client coordinates with those recorded at the start.
 */
#include "controls/DialogResize.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/UiDriver.h"

namespace {

using ui::WindowKind;
using Map = std::vector<CDialogResize::ResizeMapEntry>;
constexpr DWORD kSizeX = CDialogResize::kSizeX;
constexpr DWORD kSizeY = CDialogResize::kSizeY;
constexpr DWORD kMoveX = CDialogResize::kMoveX;
constexpr DWORD kMoveY = CDialogResize::kMoveY;
constexpr DWORD kBegin = CDialogResize::kBeginGroup;
constexpr DWORD kEnd = CDialogResize::kEndGroup;
constexpr int kGrip = CDialogResize::kGripperId;

// The page picker's layout: a tree that grows, OK and Cancel that keep
// their distance to the bottom right corner.
ui::DialogTemplate PickerTemplate() {
    // Item rectangles are x, y, width and height. The tree and Cancel share a right edge, 7 + 285
    // = 242 + 50 = 292, which growing the one and moving the other by equal amounts preserves.
    ui::DialogTemplate t;
    t.title = u"Select Page";
    t.cx = 300;
    t.cy = 254;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX;
    t.items = {
        {1006, WindowKind::TreeView, u"", {7, 8, 285, 221}, TVS_HASBUTTONS | TVS_HASLINES | WS_TABSTOP},
        {IDOK, WindowKind::Button, u"OK", {187, 234, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, WindowKind::Button, u"Cancel", {242, 234, 50, 14}, WS_TABSTOP},
    };
    return t;
}
// The entry with id -1 and no flags ends the map; entries after it are not read.
const Map kPickerMap = {{1006, kSizeX | kSizeY}, {IDOK, kMoveX | kMoveY}, {IDCANCEL, kMoveX | kMoveY}, {-1, 0}};

class ResizingDialog : public CDialogResize {
public:
    // The map is moved into the dialog, which has to own it because the base class only gets a
    // view of it.
    explicit ResizingDialog(const ui::DialogTemplate& t, Map map) : CDialogResize(t), map(std::move(map)) {}
    Map map;
    std::function<void(ResizingDialog&)> prepare;  // before the layout is recorded
    // Set to false by a test that wants to call InitResize itself, for example to catch what it
    // throws.
    bool resizeOnInit = true;

protected:
    // The order matters: controls are put in place first and their rectangles recorded after that.
    // Moving them later would leave the layout based on the old positions.
    bool OnInitDialog() override {
        CDialogResize::OnInitDialog();
        if (prepare) prepare(*this);
        if (resizeOnInit) InitResize(true, true, WS_CLIPCHILDREN | WS_THICKFRAME);
        return true;
    }
    std::span<const ResizeMapEntry> GetDlgResizeMap() const override { return map; }
};

// Converts to client coordinates so that the result does not depend on where the dialog is on the
// screen. The control must exist, as the looked-up pointer is used unchecked.
RECT RectOf(const CWnd& dialog, int id) {
    RECT rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

// Takes each edge separately, so one helper describes both growing (0, 0, 100, 100) and moving
// (the same amount four times).
RECT Shifted(RECT rect, int dLeft, int dTop, int dRight, int dBottom) {
    return RECT{rect.left + dLeft, rect.top + dTop, rect.right + dRight, rect.bottom + dBottom};
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

void Resize(CWnd& dialog, int cx, int cy, UINT type = SIZE_RESTORED) {
    ui::input::Resize(dialog.GetSafeHwnd(), cx, cy, type);
}

TEST(DialogResize, GrowingThePickerGrowsTheTreeAndMovesTheButtonsByAsMuch) {
    UiDriver ui;
    const ui::DialogTemplate t = PickerTemplate();
    ResizingDialog dialog(t, kPickerMap);
    // Only registered here; it runs inside the modal call below, while the dialog and its controls
    // exist.
    ui.OnNextModal(u"Select Page", [&](UiDriver& d) {
        // The template has neither style, so both must have come from InitResize.
        EXPECT_EQ(dialog.GetStyle() & (WS_CLIPCHILDREN | WS_THICKFRAME), WS_CLIPCHILDREN | WS_THICKFRAME);
        RECT client;
        dialog.GetClientRect(&client);
        const RECT tree = RectOf(dialog, 1006), ok = RectOf(dialog, IDOK), cancel = RectOf(dialog, IDCANCEL);
        const RECT grip = RectOf(dialog, kGrip);
        EXPECT_EQ(grip.right, client.right);
        EXPECT_EQ(grip.bottom, client.bottom);
        EXPECT_TRUE(d.IsVisible(kGrip));

        Resize(dialog, client.Width() + 100, client.Height() + 100);
        EXPECT_EQ(RectOf(dialog, 1006), Shifted(tree, 0, 0, 100, 100));
        EXPECT_EQ(RectOf(dialog, IDOK), Shifted(ok, 100, 100, 100, 100));
        EXPECT_EQ(RectOf(dialog, IDCANCEL), Shifted(cancel, 100, 100, 100, 100));
        EXPECT_EQ(RectOf(dialog, kGrip), Shifted(grip, 100, 100, 100, 100));

        // Not smaller than it started: the layout is the recorded one.
        Resize(dialog, 50, 50);
        RECT now;
        dialog.GetClientRect(&now);
        EXPECT_EQ(now, client);
        EXPECT_EQ(RectOf(dialog, 1006), tree);
        EXPECT_EQ(RectOf(dialog, IDOK), ok);

        // The grip is hidden while the dialog is maximised, but the controls still follow the new
        // size, measured from the recorded layout.
        Resize(dialog, 1920, 1040, SIZE_MAXIMIZED);
        EXPECT_FALSE(d.IsVisible(kGrip));
        EXPECT_EQ(RectOf(dialog, 1006), Shifted(tree, 0, 0, 1920 - client.Width(), 1040 - client.Height()));
        Resize(dialog, client.Width() + 10, client.Height() + 10, SIZE_RESTORED);
        EXPECT_TRUE(d.IsVisible(kGrip));

        // Minimised, nothing moves.
        Resize(dialog, client.Width() + 300, client.Height() + 300, SIZE_MINIMIZED);
        // The buttons stay 10 pixels from their first position, as the last restored size left
        // them, and not 300.
        EXPECT_EQ(RectOf(dialog, IDOK), Shifted(ok, 10, 10, 10, 10));
        EXPECT_TRUE(d.IsVisible(kGrip));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A control missing from the dialog is left out without an error, and the group marks get no entry
// of their own. They are folded into the first member instead.
TEST(DialogResize, TheLayoutRecordsTheGripThenTheMapsControlsThatExist) {
    UiDriver ui;
    const ui::DialogTemplate t = PickerTemplate();
    ResizingDialog dialog(t, {{-1, 0x0010},  // an id of -1 with other flags: ignored
                              {999, kSizeX},  // no such control
                              {1006, kSizeX | kSizeY},
                              {-1, kBegin},
                              {IDOK, kMoveX | kMoveY},
                              {IDCANCEL, kMoveX | kMoveY},
                              {-1, kEnd},
                              {-1, 0},
                              {IDOK, kSizeX}});  // after the end
    ui.OnNextModal(u"Select Page", [&](UiDriver&) {
        RECT client;
        dialog.GetClientRect(&client);
        EXPECT_EQ(dialog.dialogSize, (SIZE{client.Width(), client.Height()}));
        EXPECT_EQ(dialog.minTrackSize, (POINT{client.Width(), client.Height()}));
        EXPECT_TRUE(dialog.hasGripper);
        // The first member of a group carries the begin flag and, from bit 16 up, the number of
        // members: 2 for OK and Cancel. The second has just its own flags.
        const struct {
            int id;
            DWORD flags;
        } expected[] = {{kGrip, 0x401C}, {1006, 0x0003}, {IDOK, 0x000C | kBegin | (2u << 16)}, {IDCANCEL, 0x000C}};
        // Stops here on a different count, since the loop indexes the recorded entries by the
        // expected ones.
        ASSERT_EQ(dialog.resizeData.size(), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(dialog.resizeData[i].id, expected[i].id) << i;
            EXPECT_EQ(dialog.resizeData[i].flags, expected[i].flags) << i;
            EXPECT_EQ(dialog.resizeData[i].rect, RectOf(dialog, expected[i].id)) << i;
        }

        // Again, without limits: the grip is there already, so none is added.
        dialog.InitResize(true, false, 0);
        EXPECT_FALSE(dialog.hasGripper);
        EXPECT_EQ(dialog.minTrackSize, (POINT{-1, -1}));
        EXPECT_EQ(dialog.resizeData.size(), 3u);
    });
    dialog.DoModal();
}

struct Member {
    int id;
    DWORD flags;
    RECT rect;
};

// Groups share the change in proportion: three buttons in a row 170
// pixels wide (or a column 50 high) as the dialog grows by as much, so
// every offset in the group doubles. Stretching members that lie one after
// the other keep the gaps between them.
TEST(DialogResize, GroupMembersShareTheChangeInProportion) {
    // The row spans 10 to 180, so growing by 170 doubles each distance from 10: the second
    // button's left edge goes from 70 to 10 + 60 * 2 = 130. The first button's right edge would
    // become 110, but keeping the gap of 10 to a stretching neighbour makes it 120.
    const struct {
        const char* name;
        std::vector<Member> members;
        SIZE growth;
        std::vector<RECT> placed;
    } cases[] = {
        {"stretching in a row",
         {{10, kSizeX, {10, 10, 60, 30}}, {11, kSizeX, {70, 10, 120, 30}}, {12, kSizeX, {130, 10, 180, 30}}},
         {170, 0},
         {{10, 10, 120, 30}, {130, 10, 240, 30}, {250, 10, 350, 30}}},
        {"moving in a row",
         {{10, kMoveX, {10, 10, 60, 30}}, {11, kMoveX, {70, 10, 120, 30}}, {12, kMoveX, {130, 10, 180, 30}}},
         {170, 0},
         {{10, 10, 60, 30}, {130, 10, 180, 30}, {250, 10, 300, 30}}},
        // A member that only moves breaks the chain of gaps.
        {"stretching beside moving",
         {{10, kSizeX, {10, 10, 60, 30}}, {11, kMoveX, {70, 10, 120, 30}}, {12, kSizeX, {130, 10, 180, 30}}},
         {170, 0},
         {{10, 10, 110, 30}, {130, 10, 180, 30}, {250, 10, 350, 30}}},
        // The second starts inside the first: no gap to keep.
        {"overlapping", {{10, kSizeX, {10, 10, 100, 30}}, {11, kSizeX, {70, 10, 180, 30}}}, {170, 0},
         {{10, 10, 190, 30}, {130, 10, 350, 30}}},
        {"stretching in a column", {{10, kSizeY, {10, 10, 60, 30}}, {11, kSizeY, {10, 40, 60, 60}}}, {0, 50},
         {{10, 10, 60, 60}, {10, 70, 60, 110}}},
    };
    for (const auto& c : cases) {
        UiDriver ui;
        ui::DialogTemplate t;
        t.title = u"Group";
        t.cx = 200;
        t.cy = 100;
        Map map{{-1, kBegin}};
        for (const Member& member : c.members) {
            // The size here is only a placeholder; the rectangles from the table are applied in
            // pixels before the layout is recorded.
            t.items.push_back({member.id, WindowKind::Button, u"", {0, 0, 10, 10}, 0});
            map.push_back({member.id, member.flags});
        }
        map.insert(map.end(), {{-1, kEnd}, {-1, 0}});
        ResizingDialog dialog(t, map);
        dialog.prepare = [&](ResizingDialog& d) {
            for (const Member& member : c.members) d.GetDlgItem(member.id)->MoveWindow(member.rect);
        };
        ui.OnNextModal(u"Group", [&](UiDriver&) {
            RECT client;
            dialog.GetClientRect(&client);
            // The table gives growth, not a final size, so it is added to whatever client size the
            // template produced.
            Resize(dialog, client.Width() + c.growth.cx, client.Height() + c.growth.cy);
            for (size_t k = 0; k < c.members.size(); ++k)
                EXPECT_EQ(Text(RectOf(dialog, c.members[k].id)), Text(c.placed[k])) << c.name << ", member " << k;
        });
        dialog.DoModal();
    }
}

TEST(DialogResize, UnbalancedOrEmptyGroupsAreRejected) {
    // Repeats one existing control 256 times, because entries for missing controls would be
    // skipped and not count towards the group's size.
    Map tooMany{{-1, kBegin}};
    tooMany.insert(tooMany.end(), 256, {IDOK, kMoveX});
    tooMany.insert(tooMany.end(), {{-1, kEnd}, {-1, 0}});
    const struct {
        const char* name;
        Map map;
    } cases[] = {
        {"an end without a start", {{IDOK, kMoveX}, {-1, kEnd}, {-1, 0}}},
        {"an end after the group ended", {{-1, kBegin}, {IDOK, kMoveX}, {-1, kEnd}, {-1, kEnd}, {-1, 0}}},
        {"an empty group", {{-1, kBegin}, {-1, kEnd}, {-1, 0}}},
        {"a group whose only control is missing", {{-1, kBegin}, {999, kMoveX}, {-1, kEnd}, {-1, 0}}},
        {"a group of 256", tooMany},
    };
    for (const auto& c : cases) {
        UiDriver ui;
        const ui::DialogTemplate t = PickerTemplate();
        ResizingDialog dialog(t, c.map);
        // Keeps the invalid map from being read while the dialog initialises, so the exception is
        // thrown inside the check and not out of the modal call.
        dialog.resizeOnInit = false;
        ui.OnNextModal(u"Select Page", [&](UiDriver&) {
            EXPECT_THROW(dialog.InitResize(false, false, 0), std::invalid_argument) << c.name;
        });
        dialog.DoModal();
    }
}

}  // namespace
