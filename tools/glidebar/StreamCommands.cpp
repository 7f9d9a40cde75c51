// glidebar new | export | import | links: element streams on disk, their
// JSON form and their link table.
//
// The JSON form is one object whose members are named after the stream's
// fields (the version is left out). Colours are "#RRGGBB" (red first, as in
// CSS) when the top byte is 0, "automatic" for 0xFF000000, else the raw
// number. Item trees may nest as deep as a stream does, so they are written
// and read with explicit stacks; the JSON library's own parser and
// destructor do not recurse.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

using nlohmann::json;

constexpr COLORREF kAutomatic = 0xFF000000;

// The settings in stream order, between the items and the breakpoint map.
struct Setting {
    const char* name;
    int32_t CTesselExtension::*integer = nullptr;
    COLORREF CTesselExtension::*colour = nullptr;
};
const Setting kSettings[] = {
    {"fontSize", &CTesselExtension::fontSize},
    {"fontStyle", &CTesselExtension::fontStyle},
    {"textColor", nullptr, &CTesselExtension::textColor},
    {"textHoverColor", nullptr, &CTesselExtension::textHoverColor},
    {"borderColor", nullptr, &CTesselExtension::borderColor},
    {"borderWidth", &CTesselExtension::borderWidth},
    {"backgroundColor", nullptr, &CTesselExtension::backgroundColor},
    {"duration", &CTesselExtension::duration},
    {"easing", &CTesselExtension::easing},
    {"iconSize", &CTesselExtension::iconSize},
    {"spacing", &CTesselExtension::spacing},
    {"shadowColor", nullptr, &CTesselExtension::shadowColor},
    {"shadowHoverColor", nullptr, &CTesselExtension::shadowHoverColor},
    {"shadowOffsetX", &CTesselExtension::shadowOffsetX},
    {"shadowOffsetY", &CTesselExtension::shadowOffsetY},
    {"shadowBlur", &CTesselExtension::shadowBlur},
    {"shadowAlpha", &CTesselExtension::shadowAlpha},
};

struct ItemString {
    const char* name;
    CString CMenuItem::*field;
};
const ItemString kItemStrings[] = {
    {"text", &CMenuItem::text},     {"url", &CMenuItem::url},
    {"target", &CMenuItem::target}, {"icon", &CMenuItem::icon},
    {"textCopy", &CMenuItem::textCopy},
};

// ---- Writing -------------------------------------------------------------

std::string Quote(const CString& text) { return json(platform::ToUtf8(text)).dump(); }

std::string ColourJson(COLORREF colour) {
    if (colour == kAutomatic) return "\"automatic\"";
    if ((colour >> 24) != 0) return std::to_string(colour);
    char text[16];
    std::snprintf(text, sizeof text, "\"#%02X%02X%02X\"", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

// One top-level item per line, each with its whole subtree inline, so the
// text grows with the tree and not with its depth squared.
void ItemsJson(std::string& out, const std::vector<CMenuItem>& items) {
    out += "[";
    std::vector<std::pair<const std::vector<CMenuItem>*, size_t>> open{{&items, 0}};
    while (!open.empty()) {
        auto& [list, next] = open.back();
        if (next == list->size()) {
            out += open.size() == 1 ? (list->empty() ? "]" : "\n  ]") : "]}";
            open.pop_back();
            continue;
        }
        if (next > 0) out += ",";
        if (open.size() == 1) out += "\n    ";
        const CMenuItem& item = (*list)[next++];
        out += "{";
        for (const ItemString& s : kItemStrings) out += "\"" + std::string(s.name) + "\": " + Quote(item.*s.field) + ", ";
        out += "\"color\": " + ColourJson(item.color) + ", \"children\": [";
        open.emplace_back(&item.children, 0);
    }
}

std::string ToJson(const CTesselExtension& e) {
    std::string out = "{\n  \"elementId\": " + std::to_string(e.elementId) + ",\n  \"items\": ";
    ItemsJson(out, e.items);
    out += ",\n  \"fontName\": " + Quote(e.fontName);
    for (const Setting& s : kSettings) {
        out += ",\n  \"" + std::string(s.name) + "\": ";
        out += s.integer != nullptr ? std::to_string(e.*s.integer) : ColourJson(e.*s.colour);
    }
    out += ",\n  \"breakpointData\": {";
    const char* separator = "";
    for (const auto& [key, value] : e.breakpointData) {
        out += separator + std::string("\n    ") + Quote(key) + ": " + Quote(value);
        separator = ",";
    }
    out += e.breakpointData.empty() ? "}" : "\n  }";
    out += ",\n  \"iconFontName\": " + Quote(e.iconFontName);
    out += ",\n  \"inlineSvg\": " + std::to_string(e.inlineSvg) + "\n}\n";
    return out;
}

// ---- Reading -------------------------------------------------------------

// A member that cannot be used: exit status 2, nothing written. Names and
// texts come from the JSON, so control characters are written as escapes
// and the message stays one line.
[[noreturn]] void Invalid(const std::string& member, const std::string& problem) {
    std::string message;
    for (const char c : member + ": " + problem) {
        if ((unsigned char)c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            message += escape;
        } else {
            message += c;
        }
    }
    throw UsageError(message);
}

CString StringValue(const json& value, const std::string& member) {
    if (!value.is_string()) Invalid(member, "expected a string");
    return ToText(value.get<std::string>());
}

int32_t IntValue(const json& value, const std::string& member) {
    if (!value.is_number_integer()) Invalid(member, "expected an integer");
    if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX))
        Invalid(member, "integer out of the 32-bit range");
    return int32_t(value.get<int64_t>());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

COLORREF ColourValue(const json& value, const std::string& member) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > 0xFFFFFFFFu) Invalid(member, "colour number out of the 32-bit range");
        return COLORREF(value.get<uint64_t>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "automatic") return kAutomatic;
        if (text.size() == 7 && text[0] == '#') {
            COLORREF rgb = 0;  // red first in the text
            bool hex = true;
            for (size_t i = 1; i < text.size(); ++i) {
                const int digit = HexDigit(text[i]);
                hex = hex && digit >= 0;
                rgb = (rgb << 4) | COLORREF(digit & 0xF);
            }
            if (hex) return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        }
        Invalid(member, "malformed colour \"" + text + "\" (expected \"#RRGGBB\", \"automatic\" or a number)");
    }
    Invalid(member, "expected a colour (\"#RRGGBB\", \"automatic\" or a number)");
}

// Where an item member sits, for messages: the full path of shallow items,
// the depth of deep ones.
std::string ItemPath(const std::vector<size_t>& indexes, const std::string& member) {
    std::string path = "items";
    if (indexes.size() > 8) {
        path += "[" + std::to_string(indexes.front()) + "]...(an item at depth " + std::to_string(indexes.size()) + ")";
    } else {
        for (size_t i = 0; i < indexes.size(); ++i)
            path += (i == 0 ? "[" : ".children[") + std::to_string(indexes[i]) + "]";
    }
    return member.empty() ? path : path + "." + member;
}

const json& ChildrenOf(const json& item, const std::vector<size_t>& indexes) {
    static const json kNone = json::array();
    const auto children = item.find("children");
    if (children == item.end()) return kNone;
    if (!children->is_array()) Invalid(ItemPath(indexes, "children"), "expected an array");
    return *children;
}

// One item without its children: the five strings and the colour; a member
// left out keeps the value of a new item.
void ReadItemFields(CMenuItem& target, const json& item, const std::vector<size_t>& indexes) {
    if (!item.is_object()) Invalid(ItemPath(indexes, ""), "expected an object");
    for (const auto& [name, value] : item.items()) {
        bool known = name == "children" || name == "color";
        for (const ItemString& s : kItemStrings) known = known || name == s.name;
        if (!known) Invalid(ItemPath(indexes, name), "unknown member");
    }
    for (const ItemString& s : kItemStrings)
        if (const auto value = item.find(s.name); value != item.end())
            target.*s.field = StringValue(*value, ItemPath(indexes, s.name));
    if (const auto color = item.find("color"); color != item.end())
        target.color = ColourValue(*color, ItemPath(indexes, "color"));
}

// The item tree, depth first, with an explicit stack of open arrays. Each
// list is sized from the parsed array before its items are filled, so the
// pointers on the stack stay valid.
std::vector<CMenuItem> ReadItems(const json& items) {
    if (!items.is_array()) Invalid("items", "expected an array");
    std::vector<CMenuItem> result(items.size());
    struct Open {
        const json* array;
        std::vector<CMenuItem>* list;
        size_t next;
    };
    std::vector<Open> open{{&items, &result, 0}};
    std::vector<size_t> indexes;  // the position of each open item, for messages
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.array->size()) {
            open.pop_back();
            if (!indexes.empty()) indexes.pop_back();
            continue;
        }
        indexes.push_back(top.next);
        const json& item = (*top.array)[top.next];
        CMenuItem& target = (*top.list)[top.next++];
        ReadItemFields(target, item, indexes);
        const json& children = ChildrenOf(item, indexes);
        target.children.resize(children.size());
        open.push_back({&children, &target.children, 0});
    }
    return result;
}

// Lays the members of a JSON form over the element; every value is checked
// before the caller writes anything.
void ApplyJson(CTesselExtension& e, const json& given) {
    for (const auto& [name, value] : given.items()) {
        if (name == "elementId") {
            e.elementId = IntValue(value, name);
        } else if (name == "items") {
            e.items = ReadItems(value);
        } else if (name == "fontName") {
            e.fontName = StringValue(value, name);
        } else if (name == "breakpointData") {
            if (!value.is_object()) Invalid(name, "expected an object of key to value text");
            CMapStringToString map;
            for (const auto& [key, text] : value.items())
                map[ToText(key)] = StringValue(text, name + "." + key);
            e.breakpointData = std::move(map);
        } else if (name == "iconFontName") {
            e.iconFontName = StringValue(value, name);
        } else if (name == "inlineSvg") {
            e.inlineSvg = IntValue(value, name);
        } else {
            const auto setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                              [&](const Setting& s) { return name == s.name; });
            if (setting == std::end(kSettings)) Invalid(name, "unknown member");
            if (setting->integer != nullptr)
                e.*setting->integer = IntValue(value, name);
            else
                e.*setting->colour = ColourValue(value, name);
        }
    }
}

// ---- Commands --------------------------------------------------------------

void RequireArguments(const Arguments& args, size_t count) {
    if (args.size() != count) throw UsageError("expects " + std::to_string(count) + " argument(s), see glidebar --help");
}

int RunNew(const Arguments& args) {
    RequireArguments(args, 1);
    StoreElement(*NewElement(), args[0]);
    return 0;
}

int RunExport(const Arguments& args) {
    RequireArguments(args, 1);
    const std::string text = ToJson(*LoadElement(args[0]));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Import starts from a new element: members left out keep its values, and
// a given breakpoint map replaces its map.
int RunImport(const Arguments& args) {
    RequireArguments(args, 2);
    const auto bytes = platform::ReadFileBytes(ToText(args[0]));
    if (!bytes) throw Failure(args[0] + ": cannot be read");
    json given;
    try {
        given = json::parse(*bytes);
    } catch (const json::exception& error) {
        throw UsageError(args[0] + ": invalid JSON (" + error.what() + ")");
    }
    if (!given.is_object()) Invalid(args[0], "expected a JSON object");
    const Element element = NewElement();
    ApplyJson(*element, given);
    StoreElement(*element, args[1]);
    return 0;
}

int RunLinks(const Arguments& args) {
    RequireArguments(args, 1);
    const Element element = LoadElement(args[0]);
    CString text;
    const int count = element->GetURLCount();
    for (int i = 0; i < count; ++i) text += ToText(std::to_string(i)) + u"\t" + element->GetURL(i) + u"\n";
    PrintText(text);
    return 0;
}

const Command newCommand("new", "FILE", RunNew);
const Command exportCommand("export", "FILE", RunExport);
const Command importCommand("import", "JSON FILE", RunImport);
const Command linksCommand("links", "FILE", RunLinks);

}  // namespace
}  // namespace cli
