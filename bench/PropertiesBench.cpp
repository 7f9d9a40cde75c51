// The properties sheet on a large menu beside the element's own copy of it.
//
// BM_Properties opens the sheet from Properties on the headless back-end
// with a menu of N items (top-level items of four sub-items each), shows the
// Style page too so that both pages are created, and accepts with OK: the
// tree is filled from the menu and the menu rebuilt from the tree.
// BM_CopyMenu, the peer, is the deep copy of the same `items`: the ratio of
// the two times is what the sheet costs over copying the menu, and both
// should grow linearly with N.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/TesselExtension.h"
#include "platform/String.h"
#include "platform/headless/Headless.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr int kSubItems = 4;

std::vector<CMenuItem> Menu(int count) {
    std::vector<CMenuItem> menu(size_t(count / (kSubItems + 1)));
    for (size_t i = 0; i < menu.size(); ++i) {
        menu[i].text = menu[i].textCopy = u"Item" + platform::FromUtf8(std::to_string(i));
        menu[i].children.resize(kSubItems);
        for (CMenuItem& child : menu[i].children) child.text = child.textCopy = menu[i].text + u" child";
    }
    return menu;
}

// Items at every depth, without recursing.
size_t CountItems(const std::vector<CMenuItem>& menu) {
    size_t count = 0;
    std::vector<const std::vector<CMenuItem>*> pending{&menu};
    while (!pending.empty()) {
        const std::vector<CMenuItem>* level = pending.back();
        pending.pop_back();
        count += level->size();
        for (const CMenuItem& item : *level) pending.push_back(&item.children);
    }
    return count;
}

// The user's side: the Style page, then OK.
void ShowStyleAndAccept(HWND dialog) {
    CWnd* sheet = CWnd::FromHandle(dialog);
    CWnd* tab = sheet->GetDlgItem(AFX_IDC_TAB_CONTROL);
    CWnd* ok = sheet->GetDlgItem(IDOK);
    if (tab == nullptr || ok == nullptr) throw std::runtime_error("the sheet has no tabs or no OK");
    ui::input::SelectTab(tab->GetSafeHwnd(), 1);
    ui::input::Click(ok->GetSafeHwnd());
}

void BM_Properties(benchmark::State& state) {
    ui::UseBackend(&headless::Backend());
    headless::Reset();
    MenuClipboardFormat = uint16_t(ui::RegisterClipboardFormat(u"TSL_MENU_DATA"));
    CTesselExtension element;
    element.items = Menu(int(state.range(0)));
    const size_t count = CountItems(element.items);
    for (auto _ : state) {
        // Only OK puts the rebuilt menu, a new vector, in place of the old.
        const CMenuItem* before = element.items.data();
        headless::OnNextDialog(ShowStyleAndAccept);
        element.Properties(nullptr);
        if (!headless::ScriptErrors().empty() || element.items.data() == before ||
            CountItems(element.items) != count) {
            state.SkipWithError("the sheet did not bring the menu back whole");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
}

void BM_CopyMenu(benchmark::State& state) {
    CTesselExtension element;
    element.items = Menu(int(state.range(0)));
    const size_t count = CountItems(element.items);
    for (auto _ : state) {
        std::vector<CMenuItem> copy = element.items;
        benchmark::DoNotOptimize(copy.data());
        if (CountItems(copy) != count) {
            state.SkipWithError("the copy lost items");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
}

BENCHMARK(BM_Properties)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyMenu)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
