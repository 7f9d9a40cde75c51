// The window layer's lists on the headless back-end beside std::vector
// holding the same records (a label and its data).
//
// BM_TreeFillAndDelete fills a tree control and deletes every node (each
// deletion reported to the parent, as the General page hears them), at
// 1,000, 10,000 and 100,000 nodes, in two shapes: menus of four levels and
// one chain as deep as the tree is large. BM_VectorAppend, the peer, appends
// as many records to a fresh vector and drops it.
//
// BM_IconListFillMaterial adds the 932 Material Icons names to a combo box
// as the item editor fills its icon list (owner-drawn with strings, each
// entry measured through the parent, redraw suspended, "(none)" first);
// BM_SortedComboFillMaterial adds them, in a fixed shuffled order, to a
// sorted box as the font and bookmark lists are. Their peers append the same
// records to a vector and insert them at their place found by binary search.
// The layer's overhead is the ratio of each pair's times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "iconfonts/IconFontTables.h"
#include "platform/headless/Headless.h"
#include "platform/ui/Controls.h"

namespace {

struct Record {
    CString label;
    uintptr_t data = 0;
};

enum TreeShape { kMenus, kChain };

// A top-level window that counts the tree's deletion reports.
class Host : public CWnd {
public:
    Host() {
        ui::UseBackend(&headless::Backend());
        CreateEx(0, u"Host", u"Host", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0);
    }
    size_t deleted = 0;

protected:
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TVN_DELETEITEM) ++deleted;
        *result = 0;
        return true;
    }
};

// The icon list's shape: every entry 24 pixels high.
class MeasuredComboBox : public CComboBox {
protected:
    void MeasureItem(MEASUREITEMSTRUCT* item) override { item->itemHeight = 24; }
};

std::vector<CString> Labels(size_t count) {
    std::vector<CString> labels;
    for (size_t i = 0; i < count; ++i) labels.push_back(u"Item " + platform::ToString(int(i)));
    return labels;
}

std::vector<CString> MaterialNames() {
    std::vector<CString> names;
    for (const IconTableRow& row : MaterialIconsTable()) names.emplace_back(row.name);
    return names;
}

std::vector<CString> IconListEntries() {
    std::vector<CString> entries = MaterialNames();
    entries.insert(entries.begin(), u"(none)");
    return entries;
}

std::vector<CString> ShuffledMaterialNames() {
    std::vector<CString> names = MaterialNames();
    std::shuffle(names.begin(), names.end(), std::mt19937(932));
    return names;
}

// A record per label appended to a fresh vector, which is then dropped.
void AppendRecords(benchmark::State& state, const std::vector<CString>& labels) {
    for (auto _ : state) {
        std::vector<Record> records;
        for (size_t i = 0; i < labels.size(); ++i) records.push_back(Record{labels[i], i});
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * labels.size()));
}

// Menus: every top-level node has two children, each with two children of
// two children (15 nodes a menu). A chain: each node the child of the one
// before.
void FillTree(CTreeCtrl& tree, const std::vector<CString>& labels, TreeShape shape) {
    constexpr UINT kMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    size_t i = 0;
    const auto add = [&](HTREEITEM parent) {
        const HTREEITEM node = tree.InsertItem(kMask, labels[i], 1, 2, 0, 0, LPARAM(i), parent, TVI_LAST);
        ++i;
        return node;
    };
    if (shape == kChain) {
        for (HTREEITEM parent = TVI_ROOT; i < labels.size();) parent = add(parent);
        return;
    }
    std::vector<HTREEITEM> level;
    while (i < labels.size()) {
        level.assign(1, add(TVI_ROOT));
        for (int depth = 1; depth < 4; ++depth) {
            std::vector<HTREEITEM> below;
            for (const HTREEITEM parent : level)
                for (int k = 0; k < 2 && i < labels.size(); ++k) below.push_back(add(parent));
            level = std::move(below);
        }
    }
}

void BM_TreeFillAndDelete(benchmark::State& state) {
    const size_t count = size_t(state.range(0));
    const auto shape = TreeShape(state.range(1));
    const std::vector<CString> labels = Labels(count);
    Host host;
    CTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, RECT{0, 0, 200, 300}, &host, 1);
    for (auto _ : state) {
        host.deleted = 0;
        FillTree(tree, labels, shape);
        if (tree.GetCount() != count) state.SkipWithError("the tree lost nodes");
        tree.DeleteAllItems();
        if (host.deleted != count) state.SkipWithError("a deletion went unreported");
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
    state.SetLabel(shape == kMenus ? "menus" : "chain");
    state.SetComplexityN(state.range(0));
}

void BM_VectorAppend(benchmark::State& state) {
    AppendRecords(state, Labels(size_t(state.range(0))));
    state.SetComplexityN(state.range(0));
}

void BM_IconListFillMaterial(benchmark::State& state) {
    const std::vector<CString> entries = IconListEntries();
    Host host;
    MeasuredComboBox box;
    box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
               RECT{0, 0, 100, 175}, &host, 5065);
    for (auto _ : state) {
        box.SetRedraw(false);
        for (const CString& entry : entries) box.AddString(entry);
        box.SetRedraw(true);
        if (box.GetCount() != int(entries.size())) state.SkipWithError("the list lost names");
        box.ResetContent();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * entries.size()));
}

void BM_SortedComboFillMaterial(benchmark::State& state) {
    const std::vector<CString> names = ShuffledMaterialNames();
    Host host;
    CComboBox box;
    box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, RECT{0, 0, 100, 175}, &host, 265);
    for (auto _ : state) {
        for (size_t i = 0; i < names.size(); ++i) box.SetItemData(box.AddString(names[i]), i);
        if (box.GetLBText(0) != u"3d rotation") state.SkipWithError("the list is out of order");
        box.ResetContent();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * names.size()));
}

void BM_VectorAppendMaterial(benchmark::State& state) { AppendRecords(state, IconListEntries()); }

void BM_VectorSortedInsertMaterial(benchmark::State& state) {
    const std::vector<CString> names = ShuffledMaterialNames();
    const auto before = [](const CString& label, const Record& r) { return label < r.label; };
    for (auto _ : state) {
        std::vector<Record> records;
        for (size_t i = 0; i < names.size(); ++i)
            records.insert(std::upper_bound(records.begin(), records.end(), names[i], before), Record{names[i], i});
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * names.size()));
}

BENCHMARK(BM_TreeFillAndDelete)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {kMenus}})
    ->ArgNames({"nodes", "shape"})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeFillAndDelete)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {kChain}})
    ->ArgNames({"nodes", "shape"})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorAppend)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconListFillMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedComboFillMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorAppendMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorSortedInsertMaterial)->Unit(benchmark::kMicrosecond);

}  // namespace
