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

// The process's fonts: fontconfig answers which file serves a request, and
// each file is loaded once. The store lives until the process ends, because
// Cairo's own caches may keep its faces until then.
class FontStore {
public:
    static FontStore& Get() {
        static FontStore* store = new FontStore;
        return *store;
    }

    Match Find(CStringView faceName, int weight, bool italic) {
        const std::lock_guard lock(mutex);
        const auto key = std::make_tuple(platform::ToUtf8(platform::ToLower(faceName)), weight, italic);
        if (const auto found = requests.find(key); found != requests.end()) return found->second;
        return requests[key] = Lookup(std::get<0>(key), weight, italic);
    }

    bool Register(const CString& path) {
        const std::lock_guard lock(mutex);
        // fontconfig takes files without a font in them as well.
        if (!platform::FreeTypeFace(path).ok()) return false;
        const std::string file = platform::ToUtf8(path);
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) return false;
        requests.clear();  // a request that fell back may now find this font
        return true;
    }

    cairo_font_face_t* Variant(FaceFile& file, unsigned synthesis) {
        const std::lock_guard lock(mutex);
        cairo_font_face_t*& variant = file.variants[synthesis];
        if (variant == nullptr) {
            variant = cairo_ft_font_face_create_for_ft_face(file.face, 0);
            cairo_ft_font_face_set_synthesize(variant, synthesis);
        }
        return variant;
    }

private:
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
    std::map<std::tuple<std::string, int, bool>, Match> requests;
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

// One line of text as positioned glyphs from x = 0 on the baseline.
struct GlyphRun {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    double width = 0;
    GlyphRun() = default;
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
    ~GlyphRun() { cairo_glyph_free(glyphs); }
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
    Font(CCairoDC& dc, const LOGFONT& description) : CFont(dc, description) {
        LOGFONT request = description;
        if (request.lfHeight == 0) request.lfHeight = dc.GetDefaultGuiFont().lfHeight;
        const int weight = request.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(request.lfWeight, 1, 1000);
        const Match match = FontStore::Get().Find(request.FaceName(), weight, request.lfItalic != 0);

        const double cellUnits = match.file != nullptr ? match.file->ascent + match.file->descent : 1;
        const double unitsPerEm = match.file != nullptr ? match.file->unitsPerEm : 1;
        const double requested = request.lfHeight < 0 ? -double(request.lfHeight)
                                                      : double(request.lfHeight) * unitsPerEm / cellUnits;
        em = std::clamp(requested, 1.0, kMaxFontPixels);
        if (match.file == nullptr) {
            ascent = int(std::lround(em));
            return;
        }
        const double scale = em / unitsPerEm;
        if (request.lfHeight > 0 && requested == em) {
            // A cell height is kept exactly, the ascent taking its share.
            ascent = int(std::lround(request.lfHeight * match.file->ascent / cellUnits));
            descent = request.lfHeight - ascent;
        } else {
            ascent = int(std::lround(match.file->ascent * scale));
            descent = int(std::lround(match.file->descent * scale));
        }
        underlineThickness = std::max(1.0, std::round(match.file->underlineThickness * scale));
        underlineTop = match.file->underlineThickness > 0
                           ? std::round(-match.file->underlinePosition * scale - underlineThickness / 2)
                           : std::max(1, descent / 2);

        cairo_matrix_t fontMatrix;
        cairo_matrix_t identity;
        cairo_matrix_init_scale(&fontMatrix, em, em);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        // Whole-pixel advances, as the platform's text layout has.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_antialias(
            options, description.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
        scaled = cairo_scaled_font_create(FontStore::Get().Variant(*match.file, match.synthesis), &fontMatrix,
                                          &identity, options);
        cairo_font_options_destroy(options);
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(scaled);
            scaled = nullptr;
        }
    }

    ~Font() override { cairo_scaled_font_destroy(scaled); }

    int Height() const { return ascent + descent; }

    // Glyphs from the font's character map, without kerning, as the
    // platform's plain text output places them.
    void Shape(CStringView text, GlyphRun& run) const {
        if (scaled == nullptr || text.empty()) return;
        const std::string utf8 = platform::ToUtf8(text);
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), int(utf8.size()), &run.glyphs, &run.count,
                                             nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
            run.glyphs = nullptr;
            run.count = 0;
            return;
        }
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, run.glyphs, run.count, &extents);
        run.width = std::round(extents.x_advance);
    }

    cairo_scaled_font_t* scaled = nullptr;  // null when no font could be loaded
    double em = 1;
    int ascent = 0;
    int descent = 0;
    double underlineTop = 1;  // below the baseline
    double underlineThickness = 1;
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
    GlyphRun run;
    font.Shape(text, run);
    return SIZE{int32_t(run.width), font.Height()};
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
    cairo_t* cr = surface->cr;
    if (!AddRectangle(cr, rect.left, rect.top, rect.right, rect.bottom)) return drawnHeight;
    cairo_save(cr);
    cairo_clip(cr);
    if (font.scaled != nullptr) cairo_set_scaled_font(cr, font.scaled);
    for (const CStringView line : lines) {
        const Prefixed shown = prefixes ? StripPrefixes(line) : Prefixed{CString(line), {}};
        GlyphRun run;
        font.Shape(shown.text, run);
        int64_t left = rect.left;
        if ((format & DT_CENTER) != 0) {
            left = (int64_t(rect.left) + rect.right - int64_t(run.width)) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            left = int64_t(rect.right) - int64_t(run.width);
        }
        const double baseline = double(top) + font.ascent;
        if (GetBkMode() == OPAQUE) Fill(cr, left, top, left + run.width, top + lineHeight, GetBkColor());
        // Cairo culls glyphs that lie off the surface before it converts
        // their positions, so these need no cutting.
        for (int i = 0; i < run.count; ++i) {
            run.glyphs[i].x += double(left);
            run.glyphs[i].y += baseline;
        }
        SetColour(cr, GetTextColor());
        if (run.count > 0) cairo_show_glyphs(cr, run.glyphs, run.count);

        // Underlines: the whole line for an underlined font, else the
        // characters that an "&" marked.
        const auto underline = [&](double from, double to) {
            Fill(cr, from, baseline + font.underlineTop, to, baseline + font.underlineTop + font.underlineThickness,
                 GetTextColor());
        };
        if (font.GetLogFont().lfUnderline != 0) {
            underline(double(left), double(left) + run.width);
        } else {
            for (const int index : shown.underlined) {
                if (index >= run.count) continue;
                const double end = index + 1 < run.count ? run.glyphs[index + 1].x : double(left) + run.width;
                underline(run.glyphs[index].x, end);
            }
        }
        top += lineHeight;
    }
    cairo_restore(cr);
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
