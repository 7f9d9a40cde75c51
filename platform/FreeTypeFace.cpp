#include "platform/FreeTypeFace.h"

#include "platform/FileSystem.h"

namespace platform {
namespace {

// Larger em sizes would overflow FreeType's 26.6 coordinates.
constexpr int kMaxEmPixels = 16384;

FT_Library Library() {
    // A FreeType library must not be shared between threads.
    struct Holder {
        Holder() {
            if (FT_Init_FreeType(&library) != 0) library = nullptr;
        }
        ~Holder() {
            if (library != nullptr) FT_Done_FreeType(library);
        }
        FT_Library library = nullptr;
    };
    thread_local Holder holder;
    return holder.library;
}

}  // namespace

FreeTypeFace::FreeTypeFace(const CString& path) {
    FT_Library library = Library();
    // Read here rather than by FreeType, so that only a regular file of a
    // font's size is read at all.
    std::optional<std::string> bytes = ReadFileBytes(path, kMaxFontFileBytes);
    if (library == nullptr || !bytes) return;
    m_bytes = std::move(*bytes);
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_bytes.data()), FT_Long(m_bytes.size()), 0,
                           &m_face) != 0)
        m_face = nullptr;
}

FreeTypeFace::~FreeTypeFace() {
    if (m_face != nullptr) FT_Done_Face(m_face);
}

FT_Outline* FreeTypeFace::LoadOutline(char32_t code, int emPixels) {
    if (m_face == nullptr || !FT_IS_SCALABLE(m_face) || emPixels <= 0 || emPixels > kMaxEmPixels)
        return nullptr;
    // Fonts without a Unicode map (symbol fonts) are asked through their
    // first map.
    if (m_face->charmap == nullptr && m_face->num_charmaps > 0) FT_Set_Charmap(m_face, m_face->charmaps[0]);
    const FT_UInt index = FT_Get_Char_Index(m_face, code);
    if (index == 0 || FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(emPixels)) != 0 ||
        FT_Load_Glyph(m_face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || m_face->glyph->outline.n_points == 0)
        return nullptr;
    return &m_face->glyph->outline;
}

}  // namespace platform
