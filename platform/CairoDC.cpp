#include "platform/CairoDC.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FreeTypeFace.h"

namespace {

constexpr double kMaxFontPixels = 4096;  // keeps glyph images within reason

bool& KeepAtExit() {
    static bool keep = false;
    return keep;
}

// One font file loaded with FreeType, with the metrics the platform's text
// layout uses: the cell is the OS/2 table's Windows ascent and descent.
struct FaceFile {
    FT_Face face = nullptr;
    double unitsPerEm = 1;
    double ascent = 1;   // design units above the baseline
    double descent = 0;  // design units below it
    double underlinePosition = 0;
    double underlineThickness = 0;
    // Cairo faces by the styles Cairo synthesises (bit 0 bold, bit 1 italic).
    cairo_font_face_t* variants[4] = {};
};

struct Match {
    FaceFile* file = nullptr;  // null when no font could be loaded at all
    unsigned synthesis = 0;
};

unsigned Synthesis(bool bold, bool italic) {
    return (bold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (italic ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
}

// What makes one font differ from another on a raster surface: the face
// name (lower case), weight, slant, height and antialiasing.
struct FontRequest {
    std::string face;
    int weight = FW_NORMAL;  // 1..1000
    bool italic = false;
    int32_t height = 0;  // never 0: the default height is resolved first
    bool antialias = true;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// A matched face at one size: the Cairo font and the metrics the text
// layout uses. Immutable once made, so contexts on any thread share it;
// each font of a context holds it for as long as it lives.
struct SizedFont {
    cairo_scaled_font_t* scaled = nullptr;  // null when no font could be loaded
    int ascent = 0;
    int descent = 0;
    double underlineTop = 1;  // below the baseline
    double underlineThickness = 1;
    bool exactInk = true;  // false for a synthesised style, whose ink Cairo only estimates

    SizedFont() = default;
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;
    ~SizedFont() { cairo_scaled_font_destroy(scaled); }
};

// The process's fonts: fontconfig answers which file serves a request, and
// each file is loaded once. The store lives until the process ends, because
// Cairo's own caches may keep its faces until then. Contexts create their
// fonts on every draw, so the answers and the sized fonts are kept too, each
// within a bound: any number of face names may come from stored elements.
class FontStore {
public:
    static FontStore& Get() {
        static FontStore* store = new FontStore;
        return *store;
    }

    // The sized font for a request, made on the first request and kept
    // while it is among the most recently asked for.
    std::shared_ptr<const SizedFont> Find(const FontRequest& request) {
        const std::lock_guard lock(mutex);
        ++clock;
        const auto found = std::find_if(sized.begin(), sized.end(), [&](const Sized& s) { return s.request == request; });
        if (found != sized.end()) {
            found->lastUse = clock;
            return found->font;
        }
        std::shared_ptr<const SizedFont> font = Make(request);
        if (sized.size() < kMaxSizedFonts) {
            sized.push_back({request, font, clock});
        } else {
            *std::min_element(sized.begin(), sized.end(), [](const Sized& a, const Sized& b) {
                return a.lastUse < b.lastUse;
            }) = {request, font, clock};
        }
        return font;
    }

    bool Register(const CString& path) {
        const std::lock_guard lock(mutex);
        // fontconfig takes files without a font in them as well.
        if (!platform::FreeTypeFace(path).ok()) return false;
        const std::string file = platform::ToUtf8(path);
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) return false;
        // A request that fell back may now find this font.
        matches.clear();
        sized.clear();
        return true;
    }

private:
    static constexpr size_t kMaxSizedFonts = 64;
    static constexpr size_t kMaxMatches = 256;

    struct Sized {
        FontRequest request;
        std::shared_ptr<const SizedFont> font;
        uint64_t lastUse = 0;
    };

    cairo_font_face_t* Variant(FaceFile& file, unsigned synthesis) {
        cairo_font_face_t*& variant = file.variants[synthesis];
        if (variant == nullptr) {
            variant = cairo_ft_font_face_create_for_ft_face(file.face, 0);
            cairo_ft_font_face_set_synthesize(variant, synthesis);
        }
        return variant;
    }

    Match MatchOf(const FontRequest& request) {
        const auto key = std::make_tuple(request.face, request.weight, request.italic);
        if (const auto found = matches.find(key); found != matches.end()) return found->second;
        if (matches.size() >= kMaxMatches) matches.clear();
        return matches[key] = Lookup(request.face, request.weight, request.italic);
    }

    std::shared_ptr<const SizedFont> Make(const FontRequest& request) {
        auto font = std::make_shared<SizedFont>();
        const Match match = MatchOf(request);
        const double cellUnits = match.file != nullptr ? match.file->ascent + match.file->descent : 1;
        const double unitsPerEm = match.file != nullptr ? match.file->unitsPerEm : 1;
        const double requested =
            request.height < 0 ? -double(request.height) : double(request.height) * unitsPerEm / cellUnits;
        const double em = std::clamp(requested, 1.0, kMaxFontPixels);
        if (match.file == nullptr) {
            font->ascent = int(std::lround(em));
            return font;
        }
        const double scale = em / unitsPerEm;
        if (request.height > 0 && requested == em) {
            // A cell height is kept exactly, the ascent taking its share.
            font->ascent = int(std::lround(request.height * match.file->ascent / cellUnits));
            font->descent = request.height - font->ascent;
        } else {
            font->ascent = int(std::lround(match.file->ascent * scale));
            font->descent = int(std::lround(match.file->descent * scale));
        }
        font->underlineThickness = std::max(1.0, std::round(match.file->underlineThickness * scale));
        font->underlineTop = match.file->underlineThickness > 0
                                 ? std::round(-match.file->underlinePosition * scale - font->underlineThickness / 2)
                                 : std::max(1, font->descent / 2);

        cairo_matrix_t fontMatrix;
        cairo_matrix_t identity;
        cairo_matrix_init_scale(&fontMatrix, em, em);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        // Whole-pixel advances, as the platform's text layout has.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_antialias(options, request.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_scaled_font_t* scaled =
            cairo_scaled_font_create(Variant(*match.file, match.synthesis), &fontMatrix, &identity, options);
        cairo_font_options_destroy(options);
        font->exactInk = match.synthesis == 0;
        if (cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
            font->scaled = scaled;
        } else {
            cairo_scaled_font_destroy(scaled);
        }
        return font;
    }

    FontStore() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        // fontconfig keeps its configuration, with the registered fonts, until
        // told to let go; the store holds no fontconfig objects past a lookup.
        std::atexit([] {
            if (!KeepAtExit()) FcFini();
        });
    }

    // The face name first, then the generic sans-serif face, which is what
    // an unknown face name gets.
    Match Lookup(const std::string& faceName, int weight, bool italic) {
        FcPattern* pattern = FcPatternCreate();
        if (!faceName.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);

        Match match;
        FcChar8* file = nullptr;
        int index = 0;
        int matchedWeight = FC_WEIGHT_REGULAR;
        int matchedSlant = FC_SLANT_ROMAN;
        if (matched != nullptr && FcPatternGetString(matched, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(matched, FC_INDEX, 0, &index);
            FcPatternGetInteger(matched, FC_WEIGHT, 0, &matchedWeight);
            FcPatternGetInteger(matched, FC_SLANT, 0, &matchedSlant);
            match.file = Load(reinterpret_cast<const char*>(file), index);
            match.synthesis = Synthesis(weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD,
                                        italic && matchedSlant == FC_SLANT_ROMAN);
        }
        if (matched != nullptr) FcPatternDestroy(matched);
        return match;
    }

    FaceFile* Load(const std::string& path, int index) {
        std::unique_ptr<FaceFile>& entry = files[{path, index}];
        if (entry) return entry.get();
        FT_Face face = nullptr;
        if (library == nullptr || FT_New_Face(library, path.c_str(), index, &face) != 0) {
            files.erase({path, index});
            return nullptr;
        }
        entry = std::make_unique<FaceFile>();
        entry->face = face;
        entry->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            entry->ascent = os2->usWinAscent;
            entry->descent = os2->usWinDescent;
        } else if (face->ascender - face->descender > 0) {
            entry->ascent = face->ascender;
            entry->descent = -face->descender;
        } else {
            entry->ascent = entry->unitsPerEm;
        }
        entry->underlinePosition = face->underline_position;
        entry->underlineThickness = face->underline_thickness;
        return entry.get();
    }

    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceFile>> files;
    std::map<std::tuple<std::string, int, bool>, Match> matches;
    std::vector<Sized> sized;  // at most kMaxSizedFonts, the least recently used replaced
    uint64_t clock = 0;        // counts requests, for lastUse
};

void SetColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// Cairo's fixed-point coordinates hold about eight million pixels and wrap
// beyond that, so a far-off shape would land somewhere on the surface.
// Coordinates are cut to a little more than the largest surface first, which
// leaves what any surface shows unchanged.
constexpr double kFarthest = CCairoDC::kMaxSide + 1.0;

double Near(double coordinate) { return std::clamp(coordinate, -1.0, kFarthest); }

// Adds the rectangle, cut to the surface; false when nothing of it is left.
bool AddRectangle(cairo_t* cr, double left, double top, double right, double bottom) {
    left = Near(left), top = Near(top), right = Near(right), bottom = Near(bottom);
    if (right <= left || bottom <= top) return false;
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    return true;
}

void Fill(cairo_t* cr, double left, double top, double right, double bottom, COLORREF colour) {
    if (!AddRectangle(cr, left, top, right, bottom)) return;
    SetColour(cr, colour);
    cairo_fill(cr);
}

// One line of text as positioned glyphs from x = 0 on the baseline, with
// the box its ink covers from there.
struct GlyphRun {
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<cairo_glyph_t> glyphs;
    double width = 0;
    Box ink;
};

// The text with prefix processing done: "&&" shows one ampersand, a single
// "&" is hidden and its following character underlined (code point indexes).
struct Prefixed {
    CString text;
    std::vector<int> underlined;
};

Prefixed StripPrefixes(CStringView text) {
    Prefixed out;
    int codePoints = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] != u'&') {
                out.underlined.push_back(codePoints);
                continue;
            }
            ++i;  // "&&"; a lone "&" at the end shows nothing
            if (i == text.size()) break;
        }
        out.text += text[i];
        if (!platform::IsLowSurrogate(text[i])) ++codePoints;
    }
    return out;
}

std::vector<CStringView> SplitLines(CStringView text) {
    std::vector<CStringView> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

namespace platform {

bool RegisterFontFile(const CString& path) { return FontStore::Get().Register(path); }

void KeepFontConfigAtExit() { KeepAtExit() = true; }

}  // namespace platform

// ---- Fonts -------------------------------------------------------------------

class CCairoDC::Font : public CFont {
public:
    Font(CCairoDC& dc, const LOGFONT& description)
        : CFont(dc, description), size(FontStore::Get().Find(Request(dc, description))) {}

    int Height() const { return size->ascent + size->descent; }

    // Glyphs from the font's character map, without kerning, as the
    // platform's plain text output places them. The last text is kept: a
    // label is measured and then drawn with its shadow, the same text three
    // times in a row.
    const GlyphRun& Shape(CStringView text) const {
        if (text == shapedText) return shaped;
        shapedText = text;
        shaped = GlyphRun();
        if (size->scaled == nullptr || text.empty()) return shaped;
        const std::string utf8 = platform::ToUtf8(text);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(size->scaled, 0, 0, utf8.data(), int(utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
            return shaped;
        shaped.glyphs.assign(glyphs, glyphs + count);
        cairo_glyph_free(glyphs);
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(size->scaled, shaped.glyphs.data(), count, &extents);
        shaped.width = std::round(extents.x_advance);
        shaped.ink = {extents.x_bearing, extents.y_bearing, extents.x_bearing + extents.width,
                      extents.y_bearing + extents.height};
        return shaped;
    }

    const std::shared_ptr<const SizedFont> size;

private:
    static FontRequest Request(const CCairoDC& dc, const LOGFONT& description) {
        FontRequest request;
        request.face = platform::ToUtf8(platform::ToLower(description.FaceName()));
        request.weight = description.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(description.lfWeight, 1, 1000);
        request.italic = description.lfItalic != 0;
        request.height = description.lfHeight != 0 ? description.lfHeight : dc.GetDefaultGuiFont().lfHeight;
        request.antialias = description.lfQuality != NONANTIALIASED_QUALITY;
        return request;
    }

    mutable CString shapedText;
    mutable GlyphRun shaped;
};

// ---- The surface -------------------------------------------------------------

namespace {

bool Fits(int width, int height) {
    return width >= 1 && width <= CDC::kMaxSide && height >= 1 && height <= CDC::kMaxSide;
}

}  // namespace

// Where drawing goes: a Cairo context and the surface it draws on, both
// referenced here.
struct CCairoDC::Surface {
    cairo_surface_t* target = nullptr;
    cairo_t* cr = nullptr;
    bool borrowed = false;  // the caller's context, its state saved on entry

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        if (borrowed) cairo_restore(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(target);
    }

    // Draws on the image from now on, with a context of its own.
    bool DrawOn(cairo_surface_t* image) {
        cairo_t* next = cairo_create(image);
        cairo_destroy(cr);
        cr = next;
        cairo_surface_reference(image);
        cairo_surface_destroy(target);
        target = image;
        return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }
};

class CCairoDC::Bitmap : public CBitmap {
public:
    static std::unique_ptr<Bitmap> Make(int width, int height) {
        if (!Fits(width, height)) return nullptr;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return nullptr;
        }
        return std::unique_ptr<Bitmap>(new Bitmap(image, width, height));
    }
    ~Bitmap() override { cairo_surface_destroy(image); }

    cairo_surface_t* const image;
    const int width;
    const int height;

private:
    Bitmap(cairo_surface_t* image, int width, int height) : image(image), width(width), height(height) {}
};

std::unique_ptr<CCairoDC> CCairoDC::Create(int width, int height, int dpi) {
    if (!Fits(width, height) || dpi < 1) return nullptr;
    auto surface = std::make_unique<Surface>();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const bool made = surface->DrawOn(image);
    cairo_surface_destroy(image);
    if (!made) return nullptr;
    return std::unique_ptr<CCairoDC>(new CCairoDC(std::move(surface), width, height, dpi));
}

std::unique_ptr<CCairoDC> CCairoDC::Borrow(cairo_t* cr, int width, int height, int dpi) {
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !Fits(width, height) || dpi < 1) return nullptr;
    auto surface = std::make_unique<Surface>();
    surface->cr = cairo_reference(cr);
    surface->target = cairo_surface_reference(cairo_get_group_target(cr));
    surface->borrowed = true;
    cairo_save(cr);
    return std::unique_ptr<CCairoDC>(new CCairoDC(std::move(surface), width, height, dpi));
}

std::unique_ptr<CDC> CCairoDC::CreateCompatibleDC() {
    auto stock = Bitmap::Make(1, 1);
    auto surface = std::make_unique<Surface>();
    if (stock == nullptr || !surface->DrawOn(stock->image)) return nullptr;
    auto memory = std::unique_ptr<CCairoDC>(new CCairoDC(std::move(surface), 1, 1, dpi));
    memory->SetStockBitmap(std::move(stock));
    return memory;
}

std::unique_ptr<CBitmap> CCairoDC::CreateCompatibleBitmap(int width, int height) {
    return Bitmap::Make(width, height);
}

bool CCairoDC::UseBitmap(CBitmap& bitmap) {
    const auto* own = dynamic_cast<const Bitmap*>(&bitmap);
    if (own == nullptr) return false;
    surface->DrawOn(own->image);
    width = own->width;
    height = own->height;
    return true;
}

CCairoDC::CCairoDC(std::unique_ptr<Surface> surface, int width, int height, int dpi)
    : surface(std::move(surface)), width(width), height(height), dpi(dpi) {
    SetStockFont(CreateFontIndirect(GetDefaultGuiFont()));
}

CCairoDC::~CCairoDC() = default;

const CCairoDC::Font& CCairoDC::Selected() const {
    // Only fonts of this context are ever selected (CDC::SelectObject).
    return static_cast<const Font&>(*GetCurrentFont());
}

void CCairoDC::Clear(COLORREF colour) {
    cairo_t* cr = surface->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColour(cr, colour);
    cairo_paint(cr);
    cairo_restore(cr);
}

COLORREF CCairoDC::GetPixel(int x, int y) const {
    cairo_surface_t* image = surface->target;
    // A surface of another kind has no data and measures 0 × 0.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) || y >= cairo_image_surface_get_height(image))
        return 0;
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + size_t(y) * size_t(cairo_image_surface_get_stride(image));
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    return RGB(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}

bool CCairoDC::WritePng(const CString& path) const {
    std::string png;
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_flush(surface->target);
    if (cairo_surface_write_to_png_stream(surface->target, append, &png) != CAIRO_STATUS_SUCCESS) return false;
    return platform::WriteFileAtomically(path, png);
}

int CCairoDC::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX || index == LOGPIXELSY) return dpi;
    return index == RASTERCAPS ? RC_BITBLT : 0;
}

std::unique_ptr<CFont> CCairoDC::CreateFontIndirect(const LOGFONT& description) {
    return std::make_unique<Font>(*this, description);
}

SIZE CCairoDC::GetTextExtent(CStringView text) {
    const Font& font = Selected();
    return SIZE{int32_t(font.Shape(text).width), font.Height()};
}

void CCairoDC::FillSolidRect(const RECT& rect, COLORREF colour) {
    Fill(surface->cr, rect.left, rect.top, rect.right, rect.bottom, colour);
}

int CCairoDC::DrawText(CStringView text, const RECT& rect, unsigned format) {
    const Font& font = Selected();
    const int lineHeight = font.Height();
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const std::vector<CStringView> lines =
        (format & DT_SINGLELINE) != 0 ? std::vector<CStringView>{text} : SplitLines(text);

    int64_t top = rect.top;
    if ((format & DT_SINGLELINE) != 0) {
        if ((format & DT_VCENTER) != 0) {
            top = (int64_t(rect.top) + rect.bottom - lineHeight) / 2;
        } else if ((format & DT_BOTTOM) != 0) {
            top = int64_t(rect.bottom) - lineHeight;
        }
    }

    const int drawnHeight = int(std::min<int64_t>(int64_t(lines.size()) * lineHeight, INT32_MAX));
    if (Near(rect.right) <= Near(rect.left) || Near(rect.bottom) <= Near(rect.top)) return drawnHeight;
    cairo_t* cr = surface->cr;
    const SizedFont& size = *font.size;
    if (size.scaled != nullptr) cairo_set_scaled_font(cr, size.scaled);
    for (const CStringView line : lines) {
        const Prefixed shown = prefixes ? StripPrefixes(line) : Prefixed{};
        const GlyphRun& run = font.Shape(prefixes ? CStringView(shown.text) : line);
        int64_t left = rect.left;
        if ((format & DT_CENTER) != 0) {
            left = (int64_t(rect.left) + rect.right - int64_t(run.width)) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            left = int64_t(rect.right) - int64_t(run.width);
        }
        const double baseline = double(top) + size.ascent;
        const bool opaque = GetBkMode() == OPAQUE;
        const bool underlined = font.GetLogFont().lfUnderline != 0;

        // Cairo composites faster without a clip, so a line whose ink lies
        // inside the rectangle is drawn unclipped: with whole-pixel advances
        // the glyphs stand on whole pixels, and Cairo rounds their ink box
        // out to whole pixels. The ink of a synthesised style is only
        // estimated, and underlines and the background box may reach
        // further: those lines are clipped.
        const double x = double(left);
        const bool inside = size.exactInk && !underlined && shown.underlined.empty() &&
                            (run.glyphs.empty() ||
                             (x + run.ink.left >= rect.left && baseline + run.ink.top >= rect.top &&
                              x + run.ink.right <= rect.right && baseline + run.ink.bottom <= rect.bottom)) &&
                            (!opaque || (left >= rect.left && top >= rect.top && x + run.width <= rect.right &&
                                         top + lineHeight <= rect.bottom));
        if (!inside) {
            AddRectangle(cr, rect.left, rect.top, rect.right, rect.bottom);
            cairo_save(cr);
            cairo_clip(cr);
        }
        if (opaque) Fill(cr, x, double(top), x + run.width, double(top + lineHeight), GetBkColor());
        // Cairo culls glyphs that lie off the surface before it converts
        // their positions, so these need no cutting.
        std::vector<cairo_glyph_t> glyphs = run.glyphs;
        for (cairo_glyph_t& glyph : glyphs) {
            glyph.x += x;
            glyph.y += baseline;
        }
        const int count = int(glyphs.size());
        SetColour(cr, GetTextColor());
        if (count > 0) cairo_show_glyphs(cr, glyphs.data(), count);

        // Underlines: the whole line for an underlined font, else the
        // characters that an "&" marked.
        const auto underline = [&](double from, double to) {
            Fill(cr, from, baseline + size.underlineTop, to, baseline + size.underlineTop + size.underlineThickness,
                 GetTextColor());
        };
        if (underlined) {
            underline(x, x + run.width);
        } else {
            for (const int index : shown.underlined) {
                if (index >= count) continue;
                const double end = index + 1 < count ? glyphs[size_t(index) + 1].x : x + run.width;
                underline(glyphs[size_t(index)].x, end);
            }
        }
        if (!inside) cairo_restore(cr);
        top += lineHeight;
    }
    return drawnHeight;
}

// ---- Focus rectangles and copies ----------------------------------------------

void CCairoDC::DrawFocusRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_t* cr = surface->cr;
    // The four sides without overlap, so no pixel is inverted twice.
    const double left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    AddRectangle(cr, left, top, right, top + 1);
    if (bottom - top > 1) AddRectangle(cr, left, bottom - 1, right, bottom);
    if (bottom - top > 2) {
        AddRectangle(cr, left, top + 1, left + 1, bottom - 1);
        if (right - left > 1) AddRectangle(cr, right - 1, top + 1, right, bottom - 1);
    }
    // White where x + y is even, nothing elsewhere: the difference of white
    // and a colour is its inverse.
    cairo_surface_t* dots = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_surface_flush(dots);
    if (unsigned char* data = cairo_image_surface_get_data(dots)) {
        const int stride = cairo_image_surface_get_stride(dots);
        reinterpret_cast<uint32_t*>(data)[0] = 0xFFFFFFFF;
        reinterpret_cast<uint32_t*>(data + stride)[1] = 0xFFFFFFFF;
    }
    cairo_surface_mark_dirty(dots);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(dots);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(dots);
}

bool CCairoDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) {
    const auto* from = dynamic_cast<const CCairoDC*>(source);
    if (from == nullptr || !CanCopyFrom(source, rop)) return false;
    // Where the source's image lands here, cut to the copied area.
    const int64_t dx = int64_t(x) - xSrc;
    const int64_t dy = int64_t(y) - ySrc;
    const int64_t left = std::max<int64_t>(x, dx);
    const int64_t top = std::max<int64_t>(y, dy);
    const int64_t right = std::min(int64_t(x) + width, dx + from->width);
    const int64_t bottom = std::min(int64_t(y) + height, dy + from->height);
    cairo_t* cr = surface->cr;
    // What is left after the cut lies near the surface, and so does dx, dy.
    if (!AddRectangle(cr, double(left), double(top), double(right), double(bottom))) return true;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from->surface->target, double(dx), double(dy));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}
