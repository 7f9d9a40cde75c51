/*
 * Turns colours, numbers, font sizes and icon names into the exact text used in markup and style
 * sheets, and blends colours. The functions keep no state between calls and can be used in any
 * order.
 */
#include "output/Format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Widens each char by itself, which is right only for ASCII text ending in a zero, as snprintf
// produces here.
CString FromAscii(const char* text) { return CString(text, text + std::char_traits<char>::length(text)); }

}  // namespace

CString FormatRgba(COLORREF colour, int opacity) {
    // The opacity is not limited to 0..255 here; 128 gives 0.50.
    const float alpha = float(opacity) / 255.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "rgba(%d,%d,%d,%0.2f)", GetRValue(colour),
                  GetGValue(colour), GetBValue(colour), double(alpha));
    return FromAscii(buffer);
}

CString FormatInt(int value) { return platform::ToString(value); }

CString FormatPercent(float value, int decimals) {
    const std::string format = "%." + std::to_string(decimals) + "f";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format.c_str(), double(value));
    const CString text = FromAscii(buffer);
    // The split relies on snprintf writing a full stop as decimal point, as the C numeric locale
    // does. With two decimals, 12.5 becomes "12.50", then "12" and "5", and 33 loses its fraction
    // entirely.
    const CString whole = ExtractField(text, 0, u'.');
    CString fraction = ExtractField(text, 1, u'.');
    while (!fraction.empty() && (fraction.back() == u'0' || fraction.back() == u'.'))
        fraction.pop_back();
    return fraction.empty() ? whole : whole + u"." + fraction;
}

CString PointsToPixels(int points) {
    struct Row {
        int upTo;
        const char16_t* text;
    };
    static constexpr Row kRows[] = {
        {6, u"8"},   {7, u"9.3"}, {8, u"11"},  {9, u"12"},  {10, u"13"},  {11, u"15"},  {12, u"16"},
        {13, u"17"}, {14, u"19"}, {15, u"20"}, {16, u"21"}, {18, u"24"},  {20, u"27"},  {22, u"29"},
        {24, u"32"}, {26, u"35"}, {28, u"37"}, {32, u"43"}, {36, u"48"},  {40, u"53"},  {48, u"64"},
        {56, u"75"}, {64, u"85"}, {72, u"96"}, {80, u"107"}, {96, u"128"},
    };
    // The first row that reaches the size wins, so rows must stay in ascending order: 17 points
    // use the row for 18 and give "24". Zero and negative sizes get "8", sizes above 96 get "12".
    for (const Row& row : kRows)
        if (points <= row.upTo) return row.text;
    return u"12";
}

COLORREF BlendColor(COLORREF a, COLORREF b, int weight) {
    // Floor division in 64 bits: the formula's floor holds for any weight,
    // not only 0..255 where truncation gives the same, and no product
    // overflows. A channel outside 0..255 keeps its low byte.
    const auto floorDiv255 = [](int64_t value) { return value >= 0 ? value / 255 : -((254 - value) / 255); };
    const auto channel = [weight, floorDiv255](unsigned ca, unsigned cb) {
        // Weight 255 gives a, weight 0 gives b. Each product is floored separately, so blending
        // equal channels can lose one: 100 with 100 at weight 128 gives 49 + 50 = 99.
        return uint8_t(floorDiv255(int64_t(cb) * (255 - int64_t(weight))) + floorDiv255(int64_t(ca) * weight));
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

bool IsFontAwesome(CStringView fontName) {
    return fontName == u"Font Awesome" || fontName == u"FontAwesome";
}

bool IsMaterialIcons(CStringView fontName) { return fontName == u"Material Icons"; }

CString IconClassName(CStringView iconName) {
    CString name(iconName);
    std::replace(name.begin(), name.end(), u' ', u'-');
    std::replace(name.begin(), name.end(), u'.', u'-');
    return name;
}

CString ExtractField(CStringView text, int index, char16_t separator) {
    // The copy lets the result outlive the text it was cut from.
    return CString(FieldView(text, index, separator));
}

void AddUnique(CStringArray& list, CStringView text) {
    // The linear search keeps the list in order of first appearance.
    if (std::find(list.begin(), list.end(), text) == list.end()) list.emplace_back(text);
}
