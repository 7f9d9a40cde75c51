#include "platform/FontFile.h"

#include "platform/FreeTypeFace.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace platform {
namespace {

// The family name of the font's Windows name records (UTF-16, big-endian),
// US English preferred; empty when the font has none.
CString WindowsFamilyName(FT_Face face) {
    CString found;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT ||
            name.name_id != TT_NAME_ID_FONT_FAMILY ||
            (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS))
            continue;
        CString text;
        for (FT_UInt b = 0; b + 1 < name.string_len; b += 2)
            text += char16_t((name.string[b] << 8) | name.string[b + 1]);
        if (text.empty()) continue;
        if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) return text;
        if (found.empty()) found = text;
    }
    return found;
}

// Collects FreeType's outline as figures of lines and cubic segments, y
// downwards, each figure closed on its last point.
class OutlineCollector {
public:
    static std::vector<OutlinePoint> Collect(const FT_Outline& outline) {
        static const FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        OutlineCollector collector;
        if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &kFuncs, &collector) != 0) return {};
        collector.EndFigure();
        return std::move(collector.m_points);
    }

private:
    static OutlinePoint Point(const FT_Vector* v, uint8_t type) {
        return {double(v->x) / 64.0, -double(v->y) / 64.0, type};
    }
    static OutlineCollector& Self(void* user) { return *static_cast<OutlineCollector*>(user); }

    static int MoveTo(const FT_Vector* to, void* user) {
        OutlineCollector& self = Self(user);
        self.EndFigure();
        self.m_start = self.m_points.size();
        self.m_points.push_back(Point(to, kOutlineStart));
        self.m_current = self.m_points.back();
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        OutlineCollector& self = Self(user);
        self.m_points.push_back(Point(to, kOutlineLine));
        self.m_current = self.m_points.back();
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        // The cubic segment with the same curve: its control points lie two
        // thirds of the way from each end point to the quadratic one.
        OutlineCollector& self = Self(user);
        const OutlinePoint c = Point(control, kOutlineBezier);
        const OutlinePoint end = Point(to, kOutlineBezier);
        const OutlinePoint p = self.m_current;
        self.m_points.push_back({p.x + (c.x - p.x) * 2 / 3, p.y + (c.y - p.y) * 2 / 3, kOutlineBezier});
        self.m_points.push_back({end.x + (c.x - end.x) * 2 / 3, end.y + (c.y - end.y) * 2 / 3, kOutlineBezier});
        self.m_points.push_back(end);
        self.m_current = end;
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        OutlineCollector& self = Self(user);
        self.m_points.push_back(Point(c1, kOutlineBezier));
        self.m_points.push_back(Point(c2, kOutlineBezier));
        self.m_points.push_back(Point(to, kOutlineBezier));
        self.m_current = self.m_points.back();
        return 0;
    }

    // FreeType ends every contour with a segment back to its start; a
    // closing line is left to the close flag instead, as a closed figure
    // draws it anyway.
    void EndFigure() {
        if (m_points.size() <= m_start + 1) return;
        const OutlinePoint& start = m_points[m_start];
        const OutlinePoint& last = m_points.back();
        if (m_points.size() > m_start + 2 && last.type == kOutlineLine && last.x == start.x && last.y == start.y)
            m_points.pop_back();
        m_points.back().type |= kOutlineClose;
        m_start = m_points.size();
    }

    std::vector<OutlinePoint> m_points;
    size_t m_start = 0;  // index of the open figure's start point
    OutlinePoint m_current;
};

}  // namespace

CString FontFamilyName(const CString& path) {
    FreeTypeFace face(path);
    if (!face.ok()) return {};
    CString name = WindowsFamilyName(face.get());
    if (name.empty() && face.get()->family_name != nullptr) name = From8Bit(face.get()->family_name);
    return name;
}

std::vector<OutlinePoint> GlyphOutline(const CString& path, char32_t code, int emPixels) {
    FreeTypeFace face(path);
    const FT_Outline* outline = face.LoadOutline(code, emPixels);
    return outline != nullptr ? OutlineCollector::Collect(*outline) : std::vector<OutlinePoint>();
}

}  // namespace platform
