/*
 * Turns an icon name into the text of an inline SVG element. GetIconSVG chooses the box size and
 * the glyph from the element's settings, fetches the glyph's outline from the font file, and
 * passes it through PlaceOutline, WritePathData and SvgElement in that order. When the glyph or
 * the font file is missing, the element is still produced, with an empty path.
 */
#include "iconfonts/IconSvg.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/TesselExtension.h"
#include "iconfonts/IconFontCatalog.h"
#include "iconfonts/IconFontTables.h"
#include "output/Format.h"

namespace {

// The layout box the outline is placed in before it is moved to the origin;
// it bounds how far the corner is moved.
constexpr int kLayoutSize = 1000;

// Limiting values to a quarter of the int range leaves room for the arithmetic that follows: the
// difference of two such coordinates is at most about half the range.
int Round(double value) {
    return int(std::clamp(std::lround(value), long(INT_MIN / 4), long(INT_MAX / 4)));
}

}  // namespace

std::vector<SvgPoint> PlaceOutline(std::span<const platform::OutlinePoint> outline, int em) {
    std::vector<SvgPoint> points;
    points.reserve(outline.size());
    // Starting at the layout size caps the shift: an outline whose leftmost point is at 1200 moves
    // by 1000 and starts at 200, not 0.
    int minX = kLayoutSize, minY = kLayoutSize;
    for (const platform::OutlinePoint& p : outline) {
        points.push_back({Round(p.x), Round(p.y), p.type});
        minX = std::min(minX, points.back().x);
        minY = std::min(minY, points.back().y);
    }
    // Without points the extremes below would keep their starting values, and right - left would
    // overflow.
    if (points.empty()) return points;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (SvgPoint& p : points) {
        p.x -= minX;
        p.y -= minY;
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    const int width = right - left, height = bottom - top;
    // Only the width decides whether the outline is moved, but both axes then are. With em 160, a
    // 100 by 120 outline moves by 30 and 20; one 180 high moves up by 10. An outline as wide as
    // the box stays where it is.
    if (em > width) {
        const double dx = (em - width) * 0.5, dy = (em - height) * 0.5;
        for (SvgPoint& p : points) {
            p.x = Round(p.x + dx);
            p.y = Round(p.y + dy);
        }
    }
    return points;
}

CString WritePathData(std::span<const SvgPoint> points) {
    using platform::ToString;
    const auto xy = [](const SvgPoint& p) { return ToString(p.x) + u" " + ToString(p.y); };
    CString data;
    bool figureOpen = false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i != 0) data += u' ';
        // Clearing the marker bits leaves the kind of point and the close flag, which the cases
        // tell apart.
        switch (points[i].type & ~0x30) {
            case platform::kOutlineStart:
                // Closes a figure that no closing line has ended, such as one whose last segment
                // is a Bezier.
                if (figureOpen) data += u"Z ";
                data += u"M" + xy(points[i]);
                figureOpen = true;
                break;
            case platform::kOutlineLine:
                data += u"L" + xy(points[i]);
                break;
            case platform::kOutlineLine | platform::kOutlineClose:
                // A start at 0 0, a line to 10 0 and a closing line to 10 10 give "M0 0 L10 0 L10
                // 10Z ".
                data += u"L" + xy(points[i]) + u"Z ";
                figureOpen = false;
                break;
            case platform::kOutlineBezier:
            case platform::kOutlineBezier | platform::kOutlineClose:
                // A segment cut short by the end of the list draws nothing.
                if (i + 2 >= points.size()) break;
                data += u"C" + xy(points[i]) + u", " + xy(points[i + 1]) + u", " + xy(points[i + 2]);
                // A segment takes three points, two control points and the end point; the loop's
                // own step passes the third. Only the first point's type is examined.
                i += 2;
                break;
            default:
                break;
        }
    }
    return data;
}

CString SvgElement(CStringView cssClass, int em, CStringView pathData) {
    // The size goes into the viewBox alone; with no width or height attribute, the displayed size
    // is left to the style sheet.
    const CString size = FormatInt(em);
    return u"<svg class=\"" + CString(cssClass) + u"\" viewBox=\"0 0 " + size + u" " + size +
           u"\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
           u"   <g transform=\"scale(1)\">\r\n"
           u"   <path d=\"" + CString(pathData) + u"\"/>\r\n"
           u"   </g>\r\n"
           u"</svg>\r\n";
}

CString CTesselExtension::GetIconSVG(CStringView iconName, CStringView cssClass) {
    // Ten units per CSS pixel keep detail when points are rounded to whole numbers: 12 points map
    // to "16", so em is 160.
    const int em = 10 * platform::ParseLeadingInt(PointsToPixels(fontSize));
    const bool awesome = IsFontAwesome(iconFontName);
    // This glyph remains only when another font's map lacks the name; an unknown Font Awesome name
    // replaces it with an empty string and so draws nothing.
    CString glyph(1, u'\xF100');
    if (awesome) {
        glyph = FontAwesomeGlyph(iconName);
    } else if (IsMaterialIcons(iconFontName)) {
        glyph = MaterialIconGlyph(iconName);
    } else {
        CStringArray entries;
        GetIconFontMap(iconFontName, entries);
        // Unlike the glyph lookup, the name must match exactly here.
        const auto match = std::find_if(entries.begin(), entries.end(), [iconName](const CString& entry) {
            return SplitIconMapEntry(entry).name == iconName;
        });
        if (match != entries.end()) glyph = GlyphFromCode(SplitIconMapEntry(*match).code);
    }
    CString pathData;
    const CString file = awesome ? GetFontAwesomeFileName() : GetIconFontFileName(iconFontName);
    if (!glyph.empty() && !file.empty())
        pathData = WritePathData(PlaceOutline(platform::GlyphOutline(file, GlyphCodePoint(glyph), em), em));
    return SvgElement(cssClass, em, pathData);
}
