// The General page's Paste on an arbitrary clipboard stream, on the headless
// back-end as a user gives it: the page opens on a small menu with the
// stream on the clipboard, Paste is clicked, then OK. A stream that loads
// with records replaces the menu by their top level (colours automatic, no
// sub-items); an empty or unreadable one leaves the menu as it was, and only
// an unreadable one is reported.
#include <string>
#include <vector>

#include "core/ClipboardPayload.h"
#include "core/Fields.h"
#include "core/TesselExtension.h"
#include "dialogs/PropertiesDlg.h"
#include "fuzz/FuzzInput.h"
#include "platform/Archive.h"
#include "platform/headless/Headless.h"
#include "platform/ui/Backend.h"
#include "resources/DialogTemplates.h"

namespace {

std::vector<CMenuItem> Menu() {
    std::vector<CMenuItem> menu(2);
    menu[0].text = u"A";
    menu[0].children.resize(1);
    menu[1].text = u"B";
    menu[1].color = 0x123456;
    return menu;
}

bool SameFields(const CMenuItem& a, const CMenuItem& b) {
    bool same = a.children.size() == b.children.size();
    ForEachItemField([&](auto, const auto& x, const auto& y) { same = same && x == y; }, a, b);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::UseBackend(&headless::Backend());
    headless::Reset();
    MenuClipboardFormat = uint16_t(ui::RegisterClipboardFormat(u"TSL_MENU_DATA"));
    const std::string_view bytes = fuzz::Bytes(data, size);
    fuzz::Check(ui::SetClipboardData(MenuClipboardFormat, std::vector<uint8_t>(bytes.begin(), bytes.end())));

    bool readable = true;
    std::vector<CMenuBarItem> records;
    try {
        records = LoadClipboardPayload(bytes);
    } catch (const CArchiveException&) {
        readable = false;
    }

    CPropertiesDlg page;
    page.items = Menu();
    CPropertySheet sheet(u"Glidebar");
    sheet.AddPage(&page);
    headless::OnNextDialog([&](HWND dialog) {
        ui::input::Click(page.GetDlgItem(generalpage::kPaste)->GetSafeHwnd());
        ui::input::Click(CWnd::FromHandle(dialog)->GetDlgItem(IDOK)->GetSafeHwnd());
    });
    fuzz::Check(sheet.DoModal() == IDOK);
    fuzz::Check(headless::ScriptErrors().empty() && headless::PendingSteps() == 0);
    fuzz::Check(headless::MessageBoxes().size() == (readable ? 0u : 1u));

    std::vector<CMenuItem> expected;
    if (records.empty()) {
        expected = Menu();
    } else {
        for (const CMenuBarItem& record : records) ForEachItemText(CopyValue, expected.emplace_back(), record);
    }
    fuzz::Check(page.items.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) fuzz::Check(SameFields(page.items[i], expected[i]));
    headless::Reset();
    return 0;
}
