// A host built outside the tree with find_package(Glidebar): it loads the
// module the package names, drives one element through its virtual table
// (a store and reload through an archive, a drawing on a Cairo surface) and
// frees the toolbar bitmap with the installed platform library.
#include <dlfcn.h>

#include <cstdio>

#include "core/Exports.h"
#include "platform/Archive.h"
#include "platform/CairoDC.h"

int main() {
    void* module = dlopen(GLIDEBAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto* create = reinterpret_cast<decltype(&CreateExtensionObject)>(dlsym(module, "CreateExtensionObject"));
    auto* destroy = reinterpret_cast<decltype(&DeleteExtensionObject)>(dlsym(module, "DeleteExtensionObject"));
    auto* bitmap = reinterpret_cast<decltype(&GetToolbarBitmap)>(dlsym(module, "GetToolbarBitmap"));
    if (create == nullptr || destroy == nullptr || bitmap == nullptr) return 1;

    CTesselExtension* element = create();
    CStringArray fonts;
    element->IncludeFonts(fonts);
    std::printf("version %d, %zu items, %d links, font %s\n", element->GetVersion(),
                element->items.size(), element->GetURLCount(),
                fonts.size() == 1 && fonts[0] == u"Arial" ? "Arial" : "?");

    CArchive stored;
    element->Serialize(stored);
    CArchive loading(stored.Bytes());
    CTesselExtension* reloaded = create();
    reloaded->Serialize(loading);
    std::printf("stream %zu bytes, reloaded html %s\n", stored.Bytes().size(),
                reloaded->GetHtml(u"") == element->GetHtml(u"") ? "same" : "different");
    destroy(reloaded);

    auto dc = CCairoDC::Create(400, 60, 96);
    dc->Clear(0xFFFFFF);
    const RECT box{0, 0, 400, 60};
    element->Draw(dc.get(), &box);
    std::printf("first cell %06x\n", static_cast<unsigned>(dc->GetPixel(2, 2)));
    destroy(element);

    HBITMAP image = bitmap();
    std::printf("bitmap %dx%d\n", image->width, image->height);
    platform::DeleteBitmap(image);
    return 0;
}
