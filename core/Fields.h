// The stored fields of the element and of a menu item, each record's listed
// once, in stream order. The stream, the JSON form and the copies between
// records all walk these lists, so a field added here reaches every one of
// them (and a walker that cannot handle its kind does not compile).
//
// A list calls visit(field, member...) once per field, with that member of
// each record given, so one walk can read one record or copy between two.
// The field's type says what the member holds; its name is the member's name
// in the code and in the JSON form. Children of an item are not a field:
// every walker handles them after the fields, as the stream does.
#pragma once

struct IntegerField {  // int32_t
    const char* name;
};
struct ColourField {  // COLORREF
    const char* name;
};
struct TextField {  // CString
    const char* name;
};
struct MenuField {  // std::vector<CMenuItem>, each with its children
    const char* name;
};
struct BreakpointsField {  // CMapStringToString, breakpoint key to "font|icon"
    const char* name;
};

// Copies one field between two records walked side by side: target first.
inline constexpr auto CopyValue = [](auto, auto& target, const auto& source) { target = source; };

// The five texts of an item, the whole clipboard record (CMenuBarItem).
template <class Visitor, class... Records>
void ForEachItemText(Visitor&& visit, Records&... records) {
    visit(TextField{"text"}, records.text...);
    visit(TextField{"url"}, records.url...);
    visit(TextField{"target"}, records.target...);
    visit(TextField{"icon"}, records.icon...);
    visit(TextField{"textCopy"}, records.textCopy...);
}

// A menu item (CMenuItem) without its children.
template <class Visitor, class... Records>
void ForEachItemField(Visitor&& visit, Records&... records) {
    ForEachItemText(visit, records...);
    visit(ColourField{"color"}, records.color...);
}

// The look of the bar: the settings the Style page edits, which members of
// the same names there hold.
template <class Visitor, class... Records>
void ForEachStyleSetting(Visitor&& visit, Records&... records) {
    visit(TextField{"fontName"}, records.fontName...);
    visit(IntegerField{"fontSize"}, records.fontSize...);
    visit(IntegerField{"fontStyle"}, records.fontStyle...);
    visit(ColourField{"textColor"}, records.textColor...);
    visit(ColourField{"textHoverColor"}, records.textHoverColor...);
    visit(ColourField{"borderColor"}, records.borderColor...);
    visit(IntegerField{"borderWidth"}, records.borderWidth...);
    visit(ColourField{"backgroundColor"}, records.backgroundColor...);
    visit(IntegerField{"duration"}, records.duration...);
    visit(IntegerField{"easing"}, records.easing...);
    visit(IntegerField{"iconSize"}, records.iconSize...);
    visit(IntegerField{"spacing"}, records.spacing...);
    visit(ColourField{"shadowColor"}, records.shadowColor...);
    visit(ColourField{"shadowHoverColor"}, records.shadowHoverColor...);
    visit(IntegerField{"shadowOffsetX"}, records.shadowOffsetX...);
    visit(IntegerField{"shadowOffsetY"}, records.shadowOffsetY...);
    visit(IntegerField{"shadowBlur"}, records.shadowBlur...);
    visit(IntegerField{"shadowAlpha"}, records.shadowAlpha...);
}

// Everything the element stream holds after its version number.
template <class Visitor, class... Records>
void ForEachSetting(Visitor&& visit, Records&... records) {
    visit(IntegerField{"elementId"}, records.elementId...);
    visit(MenuField{"items"}, records.items...);
    ForEachStyleSetting(visit, records...);
    visit(BreakpointsField{"breakpointData"}, records.breakpointData...);
    visit(TextField{"iconFontName"}, records.iconFontName...);
    visit(IntegerField{"inlineSvg"}, records.inlineSvg...);
}
