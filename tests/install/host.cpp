// A host built outside the tree against the installed headers: it loads the
// installed module, drives one element through its virtual table and frees
// the toolbar bitmap with the installed platform library.
#include <dlfcn.h>

#include <cstdio>

#include "core/TesselExtension.h"
#include "platform/Bitmap.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    using Create = CTesselExtension* ();
    using Delete = void(CTesselExtension*);
    using Bitmap = HBITMAP();
    auto* create = reinterpret_cast<Create*>(dlsym(module, "CreateExtensionObject"));
    auto* destroy = reinterpret_cast<Delete*>(dlsym(module, "DeleteExtensionObject"));
    auto* bitmap = reinterpret_cast<Bitmap*>(dlsym(module, "GetToolbarBitmap"));
    if (create == nullptr || destroy == nullptr || bitmap == nullptr) return 1;

    CTesselExtension* element = create();
    CStringArray fonts;
    element->IncludeFonts(fonts);
    std::printf("version %d, %zu items, %d links, font %s\n", element->GetVersion(),
                element->items.size(), element->GetURLCount(),
                fonts.size() == 1 && fonts[0] == u"Arial" ? "Arial" : "?");
    destroy(element);

    HBITMAP image = bitmap();
    std::printf("bitmap %dx%d\n", image->width, image->height);
    platform::DeleteBitmap(image);
    return 0;
}
