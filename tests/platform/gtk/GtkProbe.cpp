// A program on the GTK back-end for the X tests to act on, one mode a run:
//   start            whether the back-end starts here
//   dialog           a dialog with a check box and an edit; prints what the
//                    user left in them and how the dialog ended
//   copy TEXT        puts TEXT on the clipboard as the menu's format, then
//                    holds it while the dialog "Holding" is open
//   paste            prints what the clipboard holds in the menu's format
//   properties       the element's properties sheet; prints whether its
//                    HTML changed
//   theme            draws a combo box's drop button through the theme on
//                    an image; prints what it answered and drew
//   save FILE        a save dialog for text files, starting at FILE's name;
//                    prints how it ended and the path chosen
//   message          a message box asking Yes, No or Cancel; prints the answer
//   owner            a dialog with an owner-drawn list of 1,600 entries, a
//                    colour picker and a tree; prints what was chosen
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "controls/ColorPicker.h"
#include "platform/CairoDC.h"
#include "core/TesselExtension.h"
#include "platform/gtk/GtkUi.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr int kRemember = 100;
constexpr int kName = 101;

const ui::DialogTemplate& ProbeTemplate() {
    static const ui::DialogTemplate layout{
        .title = u"Probe",
        .cx = 180,
        .cy = 80,
        .items = {
            {kRemember, ui::WindowKind::Button, u"&Remember me", {7, 7, 120, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
            {-1, ui::WindowKind::Static, u"&Name:", {7, 24, 40, 8}},
            {kName, ui::WindowKind::Edit, u"", {50, 22, 123, 14}, ES_AUTOHSCROLL | WS_TABSTOP},
            {IDOK, ui::WindowKind::Button, u"OK", {69, 59, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, ui::WindowKind::Button, u"Cancel", {123, 59, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        }};
    return layout;
}

const ui::DialogTemplate& HoldingTemplate() {
    static const ui::DialogTemplate layout{
        .title = u"Holding",
        .cx = 120,
        .cy = 40,
        .items = {{IDCANCEL, ui::WindowKind::Button, u"Cancel", {63, 19, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP}}};
    return layout;
}

class CProbeDialog : public CDialog {
public:
    CProbeDialog() : CDialog(ProbeTemplate()) {}
    int remember = 0;
    CString name = u"start";

protected:
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Check(exchange, kRemember, remember);
        DDX_Text(exchange, kName, name);
    }
};

constexpr int kList = 200;
constexpr int kPicker = 201;
constexpr int kTree = 202;
constexpr int kListEntries = 1600;

const ui::DialogTemplate& OwnerTemplate() {
    static const ui::DialogTemplate layout{
        .title = u"Owner",
        .cx = 180,
        .cy = 130,
        .items = {
            {kList,
             ui::WindowKind::ComboBox,
             u"",
             {7, 7, 120, 120},
             CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP},
            {kPicker, ui::WindowKind::Button, u"", {7, 26, 60, 14}, BS_PUSHBUTTON | WS_TABSTOP},
            {kTree,
             ui::WindowKind::TreeView,
             u"",
             {7, 46, 120, 60},
             TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP},
            {IDOK, ui::WindowKind::Button, u"OK", {69, 109, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, ui::WindowKind::Button, u"Cancel", {123, 109, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        }};
    return layout;
}

// Entries drawn by the list itself: their text on the highlight when selected.
class CDrawnList : public CComboBox {
protected:
    void DrawItem(DRAWITEMSTRUCT* item) override {
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        item->pDC->FillSolidRect(item->rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        item->pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        item->pDC->SetBkMode(TRANSPARENT);
        RECT text = item->rcItem;
        text.left += 4;
        if (item->itemID != UINT(-1))
            item->pDC->DrawText(GetLBText(int(item->itemID)), text, DT_SINGLELINE | DT_VCENTER);
    }
    void MeasureItem(MEASUREITEMSTRUCT* item) override { item->itemHeight = 18; }
};

class COwnerDialog : public CDialog {
public:
    COwnerDialog() : CDialog(OwnerTemplate()) {}
    int chosen = -1;
    int color = RGB(255, 255, 255);
    CString node;

protected:
    bool OnInitDialog() override {
        const bool focus = CDialog::OnInitDialog();
        for (int i = 0; i < kListEntries; ++i) list.AddString(u"Entry " + platform::FromUtf8(std::to_string(i)));
        list.SetCurSel(0);
        HTREEITEM root = tree.InsertItem(u"Root");
        tree.InsertItem(u"Child A", root);
        tree.InsertItem(u"Child B", root);
        tree.Expand(root, TVE_EXPAND);
        return focus;
    }
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, kList, list);
        DDX_Control(exchange, kPicker, picker);
        DDX_Control(exchange, kTree, tree);
        DDX_PickerColor(exchange, kPicker, color);
        if (exchange->m_bSaveAndValidate) {
            chosen = list.GetCurSel();
            node = tree.GetSelectedItem() != nullptr ? tree.GetItemText(tree.GetSelectedItem()) : CString(u"none");
        }
    }

private:
    CDrawnList list;
    CColorPicker picker;
    CTreeCtrl tree;
};

UINT MenuFormat() { return ui::RegisterClipboardFormat(u"TSL_MENU_DATA"); }

int Run(const std::string& mode, int argc, char** argv) {
    std::string why;
    const ui::UiBackend* backend = gtkui::StartBackend(why);
    if (backend == nullptr) {
        std::cout << "no screen: " << why << std::endl;
        return 3;
    }
    ui::UseBackend(backend);
    if (mode == "start") {
        std::cout << "started " << backend->name << std::endl;
    } else if (mode == "dialog") {
        CProbeDialog dialog;
        const int result = dialog.DoModal();
        std::cout << "result=" << result << " remember=" << dialog.remember << " name=" << platform::ToUtf8(dialog.name)
                  << std::endl;
    } else if (mode == "copy" && argc == 3) {
        const std::string text = argv[2];
        const bool copied = ui::SetClipboardData(MenuFormat(), std::vector<uint8_t>(text.begin(), text.end()));
        std::cout << "copied=" << copied << std::endl;
        CDialog holding(HoldingTemplate());
        holding.DoModal();
    } else if (mode == "paste") {
        std::vector<uint8_t> data;
        const bool available = ui::IsClipboardFormatAvailable(MenuFormat());
        const bool got = ui::GetClipboardData(MenuFormat(), data);
        std::cout << "available=" << available << " got=" << got << " data=" << std::string(data.begin(), data.end())
                  << std::endl;
    } else if (mode == "theme") {
        // The image starts magenta, which no theme's button is.
        const std::unique_ptr<CCairoDC> dc = CCairoDC::Create(20, 24, 96);
        dc->Clear(RGB(255, 0, 255));
        const ui::HTHEME combo = ui::OpenThemeData(nullptr, u"COMBOBOX");
        const ui::HTHEME other = ui::OpenThemeData(nullptr, u"SCROLLBAR");
        const int drawn = ui::DrawThemeBackground(combo, *dc, 1, 1, RECT{2, 2, 19, 22}, nullptr);
        int magenta = 0;
        int dark = 0;  // the arrow's pixels
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 20; ++x) {
                const COLORREF pixel = dc->GetPixel(x, y);
                magenta += pixel == RGB(255, 0, 255) ? 1 : 0;
                dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 100 ? 1 : 0;
            }
        }
        // The 20 x 24 image less the 17 x 20 button keeps its magenta.
        std::cout << "themed=" << ui::IsAppThemed() << " combo=" << (combo != nullptr)
                  << " other=" << (other != nullptr) << " drawn=" << drawn << " outside=" << magenta
                  << " arrow=" << (dark > 0) << std::endl;
        ui::CloseThemeData(combo);
    } else if (mode == "save" && argc == 3) {
        CFileDialog dialog(false, u"txt", platform::FromUtf8(argv[2]), 0, u"Text (*.txt)|*.txt|All Files (*.*)|*.*||");
        const int result = dialog.DoModal();
        std::cout << "result=" << result << " path=" << platform::ToUtf8(dialog.GetPathName()) << std::endl;
    } else if (mode == "message") {
        std::cout << "answer=" << AfxMessageBox(u"Save the changes?", MB_YESNOCANCEL | MB_ICONQUESTION) << std::endl;
    } else if (mode == "owner") {
        COwnerDialog dialog;
        const int result = dialog.DoModal();
        char color[8];
        std::snprintf(color, sizeof color, "%06x", unsigned(dialog.color));
        std::cout << "result=" << result << " list=" << dialog.chosen << " color=" << color
                  << " tree=" << platform::ToUtf8(dialog.node) << std::endl;
    } else if (mode == "properties") {
        CTesselExtension element;
        const CString before = element.GetHtml(nullptr);
        element.Properties(nullptr);
        std::cout << "html " << (element.GetHtml(nullptr) == before ? "unchanged" : "changed") << std::endl;
    } else {
        std::cerr << "gtk-probe: unknown mode " << mode << std::endl;
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "gtk-probe: expects a mode" << std::endl;
        return 2;
    }
    try {
        return Run(argv[1], argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "gtk-probe: " << error.what() << std::endl;
        return 1;
    }
}
