/*
 * Answers two questions about fonts through fontconfig's current configuration: which faces it
 * lists, and which family it would draw a given name with. Both functions build a pattern, hand it
 * to fontconfig and read plain values out of the patterns that come back. Every fontconfig object
 * is held by a unique_ptr, so the early returns release it too.
 */
#include "platform/FontList.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <utility>

namespace platform {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

CString StringOf(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
    return FromUtf8(reinterpret_cast<const char*>(value));
}

}  // namespace

std::vector<FontFace> InstalledFontFaces() {
    const std::unique_ptr<FcPattern, PatternDeleter> all(FcPatternCreate());
    // Listed patterns carry just the properties named here, so one that is read below has to be in
    // this set. The empty pattern above restricts nothing.
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_SYMBOL, FC_WEIGHT, FC_SLANT, nullptr));
    if (!all || !objects) return {};
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, all.get(), objects.get()));
    if (!fonts) return {};

    std::vector<FontFace> faces;
    for (int i = 0; i < fonts->nfont; ++i) {
        const FcPattern* pattern = fonts->fonts[i];
        FontFace face;
        face.family = StringOf(pattern, FC_FAMILY);
        if (face.family.empty()) continue;  // nothing to ask for it by
        face.format = StringOf(pattern, FC_FONTFORMAT);
        FcBool symbol = FcFalse;
        face.symbol = FcPatternGetBool(pattern, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol;
        // The preset value stays when the property is missing or is not a single integer.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
        // Fontconfig has its own weight scale: its regular 80 becomes 400, its bold 200 becomes
        // 700.
        face.weight = FcWeightToOpenType(weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
        // Oblique faces count as italic too.
        face.italic = slant != FC_SLANT_ROMAN;
        faces.push_back(std::move(face));
    }
    return faces;
}

CString MatchedFontFamily(CStringView faceName) {
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return {};
    const std::string family = ToUtf8(faceName);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to run before FcFontMatch: the first applies the configuration's
    // aliases, the second fills in unset properties.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, PatternDeleter> matched(FcFontMatch(nullptr, pattern.get(), &result));
    return matched ? StringOf(matched.get(), FC_FAMILY) : CString();
}

}  // namespace platform
