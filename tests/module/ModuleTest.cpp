// The module as a host sees it: loaded with dlopen, entry points resolved by
// name, the element driven only through its virtual table.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/TesselExtension.h"
#include "platform/Archive.h"
#include "platform/Bitmap.h"
#include "platform/testing/Process.h"
#include "platform/ui/Backend.h"
#include "resources/DialogTemplates.h"
#include "tests/support/UiDriver.h"

namespace {

// While positive, counts the allocations left before one fails. Every
// operator new of this process, the module's included, comes here first.
long allocationsBeforeFailure = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0) throw std::bad_alloc();
    // The next definition in load order: the C++ runtime's, or the sanitizer's.
    static auto* const next = reinterpret_cast<void* (*)(std::size_t)>(dlsym(RTLD_NEXT, "_Znwm"));
    return next(size);
}

namespace {

struct Module {
    Module() : handle(dlopen(GLIDEBAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Module() {
        if (handle != nullptr) dlclose(handle);
    }
    template <class F>
    F* Entry(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle, name));
    }
    void* handle;
};

using CreateFn = CTesselExtension*();
using DeleteFn = void(CTesselExtension*);
using TextFn = int(char16_t*, unsigned int);
using BitmapFn = HBITMAP();

class ModuleTest : public ::testing::Test {
protected:
    // The module offers the screen's back-end to a host that chose none;
    // these tests stay off whatever screen the shell has.
    static void SetUpTestSuite() { ForgetDisplay(); }

    void SetUp() override {
        ASSERT_NE(module.handle, nullptr) << dlerror();
        create = module.Entry<CreateFn>("CreateExtensionObject");
        destroy = module.Entry<DeleteFn>("DeleteExtensionObject");
        ASSERT_NE(create, nullptr);
        ASSERT_NE(destroy, nullptr);
    }
    Module module;
    CreateFn* create = nullptr;
    DeleteFn* destroy = nullptr;
};

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? std::string(text.get()) : std::string(name);
}

TEST_F(ModuleTest, ExportsTheFiveEntryPoints) {
    for (const char* name : {"CreateExtensionObject", "DeleteExtensionObject", "GetDescription",
                             "GetToolbarBitmap", "GetToolbarText"})
        EXPECT_NE(dlsym(module.handle, name), nullptr) << name;
    // Internal helpers stay hidden.
    EXPECT_EQ(dlsym(module.handle, "MenuClipboardFormat"), nullptr);
}

TEST_F(ModuleTest, VirtualTableIsInSlotOrder) {
    // Slot 0 is the destructor, which takes the two entries of the Itanium
    // ABI (complete and deleting); slot k >= 1 is entry k + 1.
    static const char* const kSlots[] = {
        "~CTesselExtension",   "GetVersion",         "Draw",
        "Properties",          "GetHtml",            "GetBeginOfBodyHTML",
        "CopyFiles",           "Move",               "Serialize",
        "UseDIV",              "GetMinimumSize",     "GetBkColor",
        "GetBkImage",          "GetDocumentReadyScript", "SetAssetFileName",
        "SetSiteStructure",    "SetID",              "GetAssetCount",
        "GetURLCount",         "GetURL",             "SetURL",
        "GetEndOfBodyHTML",    "IncludePngFix",      "GetAssetFileName",
        "SetRootFolder",       "GetHeaderHtml",      "IncludeResource",
        "GetTheme",            "SetPublishFolders",  "SetSharedFolder",
        "SetStyleSheet",       "SetUniqueName",      "GetStartofPageHTML",
        "GetUniqueName",       "GetCSS",             "IncludeFonts",
        "GetDisplayMode",      "LoadBreakpointData", "GetBreakPointCSS",
        "SetFontLibraryFolder", "GetFontLibrary",
    };
    static_assert(std::size(kSlots) == 41);

    CTesselExtension* element = create();
    ASSERT_NE(element, nullptr);
    void* const* vtable = *reinterpret_cast<void* const* const*>(element);
    for (size_t slot = 0; slot < std::size(kSlots); ++slot) {
        const std::vector<size_t> entries =
            slot == 0 ? std::vector<size_t>{0, 1} : std::vector<size_t>{slot + 1};
        for (const size_t entry : entries) {
            Dl_info info{};
            ASSERT_NE(dladdr(vtable[entry], &info), 0) << "slot " << slot;
            ASSERT_NE(info.dli_sname, nullptr) << "slot " << slot;
            // Strip the ABI tag GCC adds to functions returning std::u16string.
            std::string name = Demangle(info.dli_sname);
            if (const size_t tag = name.find("[abi:cxx11]"); tag != std::string::npos)
                name.erase(tag, 11);
            EXPECT_NE(name.find(std::string("CTesselExtension::") + kSlots[slot] + "("),
                      std::string::npos)
                << "slot " << slot << " holds " << name;
        }
    }
    destroy(element);
}

TEST_F(ModuleTest, HostDrivesTheElementThroughTheVirtualTable) {
    // This test is not linked with the element's code: every call below can
    // only reach the module through the object's virtual table.
    CTesselExtension* element = create();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetVersion(), 11);
    EXPECT_EQ(element->UseDIV(), 1);
    EXPECT_EQ(element->GetDisplayMode(), 3);
    int w = 0, h = 0;
    element->GetMinimumSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(element->GetURLCount(), 5);
    EXPECT_EQ(element->GetBkColor(), u"");
    EXPECT_EQ(element->GetAssetCount(), 0);
    element->SetID(7);
    const RECT box{10, 20, 110, 60};
    element->Move(&box);
    EXPECT_EQ(element->bounds, box);
    EXPECT_EQ(element->elementId, 7);
    destroy(element);
    destroy(nullptr);
}

TEST_F(ModuleTest, AnItemAddedInThePropertiesSheetReachesTheHtmlAndTheStream) {
    UiDriver ui;
    CTesselExtension* element = create();
    ASSERT_NE(element, nullptr);
    ui.OnNextModal(u"Glidebar", [](UiDriver& d) {
        d.OnNextModal(u"Add Menu Item", [](UiDriver& editor) {
            editor.Type(itemeditor::kText, u"Pricing");
            editor.Click(IDOK);
        });
        d.Click(generalpage::kAdd);
        d.Click(IDOK);
    });
    element->Properties(nullptr);
    EXPECT_NE(element->GetHtml(nullptr).find(u"Pricing"), CString::npos);

    // The stored stream, loaded into another element, holds the item too.
    CArchive stored;
    element->Serialize(stored);
    CTesselExtension* loaded = create();
    ASSERT_NE(loaded, nullptr);
    CArchive reading(stored.Bytes());
    loaded->Serialize(reading);
    EXPECT_NE(loaded->GetHtml(nullptr).find(u"Pricing"), CString::npos);
    EXPECT_EQ(loaded->GetURLCount(), 6);
    destroy(loaded);
    destroy(element);
}

// A host that chose no back-end gets the screen's only with a display:
// without one the sheet runs headless, ends as Cancel at once and leaves
// the element as it was.
TEST_F(ModuleTest, WithoutADisplayThePropertiesSheetCancelsAndChangesNothing) {
    ui::UseBackend(nullptr);
    EXPECT_EQ(std::string(ui::Backend().name), "headless");
    CTesselExtension* element = create();
    ASSERT_NE(element, nullptr);
    CArchive before;
    element->Serialize(before);
    element->Properties(nullptr);
    CArchive after;
    element->Serialize(after);
    EXPECT_EQ(after.Bytes(), before.Bytes());
    destroy(element);
}

TEST_F(ModuleTest, TextEntryPointsFollowTheBufferRules) {
    auto* description = module.Entry<TextFn>("GetDescription");
    auto* toolbarText = module.Entry<TextFn>("GetToolbarText");
    ASSERT_NE(description, nullptr);
    ASSERT_NE(toolbarText, nullptr);

    char16_t buffer[100];
    EXPECT_EQ(description(buffer, 100), 43);
    EXPECT_EQ(CString(buffer), u"Implements a horizontally stretchable menu.");

    EXPECT_EQ(description(buffer, 10), 10);
    EXPECT_EQ(CString(buffer), u"Implement");

    buffer[0] = u'x';
    EXPECT_EQ(description(buffer, 0), 0);
    EXPECT_EQ(buffer[0], u'x');

    EXPECT_EQ(toolbarText(buffer, 100), 8);
    EXPECT_EQ(CString(buffer), u"Glidebar");
}

// Fails each allocation of an entry point in turn, the first, the second,
// and so on until the call gets through: every failure answers null.
TEST_F(ModuleTest, EntryPointsAnswerNullWhenMemoryRunsOut) {
    auto* bitmapEntry = module.Entry<BitmapFn>("GetToolbarBitmap");
    ASSERT_NE(bitmapEntry, nullptr);
    const struct {
        const char* name;
        std::function<void*()> call;
        std::function<void(void*)> release;
    } cases[] = {
        {"CreateExtensionObject", [this] { return static_cast<void*>(create()); },
         [this](void* p) { destroy(static_cast<CTesselExtension*>(p)); }},
        {"GetToolbarBitmap", [&] { return static_cast<void*>(bitmapEntry()); },
         [](void* p) { platform::DeleteBitmap(static_cast<HBITMAP>(p)); }},
    };
    for (const auto& c : cases) {
        int failed = 0;
        for (long failing = 1;; ++failing) {
            void* result = nullptr;
            allocationsBeforeFailure = failing;
            try {
                result = c.call();
            } catch (...) {
                allocationsBeforeFailure = 0;
                ADD_FAILURE() << c.name << " let an exception out at allocation " << failing;
                break;
            }
            const bool hitFailure = allocationsBeforeFailure == 0;
            allocationsBeforeFailure = 0;
            const bool answered = result != nullptr;
            if (answered) c.release(result);
            if (!hitFailure) {
                EXPECT_TRUE(answered) << c.name;
                break;
            }
            EXPECT_FALSE(answered) << c.name << " at allocation " << failing;
            ++failed;
        }
        EXPECT_GT(failed, 0) << c.name << " allocates nothing";
    }
}

TEST_F(ModuleTest, ToolbarBitmapIsSixteenSquareAt24Bits) {
    auto* bitmapEntry = module.Entry<BitmapFn>("GetToolbarBitmap");
    ASSERT_NE(bitmapEntry, nullptr);
    HBITMAP bitmap = bitmapEntry();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 16);
    EXPECT_EQ(bitmap->height, 16);
    EXPECT_EQ(bitmap->bitsPerPixel, 24);
    EXPECT_EQ(bitmap->pixels.size(), 16u * 16u * 3u);
    platform::DeleteBitmap(bitmap);
}

}  // namespace
