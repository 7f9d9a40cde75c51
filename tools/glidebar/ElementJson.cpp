// The element's JSON form, which `glidebar export` writes and `glidebar
// import` reads: one object whose members are named after the stream's
// fields (the version is left out). Colours are "#RRGGBB" (red first, as in
// CSS) when the top byte is 0, "automatic" for 0xFF000000, else the raw
// number. Item trees may nest as deep as a stream does, so they are written
// and read with explicit stacks; the JSON library's own parser and
// destructor do not recurse.
#include "tools/glidebar/ElementJson.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"
#include "output/Format.h"
#include "tools/glidebar/Command.h"

namespace cli {
namespace {

using nlohmann::json;

// ---- Writing -------------------------------------------------------------

std::string Quote(const CString& text) { return json(platform::ToUtf8(text)).dump(); }

std::string ColourJson(COLORREF colour) {
    if (colour == AutomaticColor) return "\"automatic\"";
    if ((colour >> 24) != 0) return std::to_string(colour);
    return Quote(FormatColor(colour));
}

// One field's value in the JSON form, appended to `out`.
void AppendValue(std::string& out, IntegerField, int32_t value) { out += std::to_string(value); }
void AppendValue(std::string& out, ColourField, COLORREF colour) { out += ColourJson(colour); }
void AppendValue(std::string& out, TextField, const CString& text) { out += Quote(text); }
void AppendValue(std::string& out, MenuField, const std::vector<CMenuItem>& items);
void AppendValue(std::string& out, BreakpointsField, const CMapStringToString& map) {
    out += "{";
    const char* separator = "";
    for (const auto& [key, value] : map) {
        out += separator + std::string("\n    ") + Quote(key) + ": " + Quote(value);
        separator = ",";
    }
    out += map.empty() ? "}" : "\n  }";
}

// `"name": value`, after `separator`.
void AppendMember(std::string& out, const char* separator, auto field, const auto& value) {
    out += separator + std::string("\"") + field.name + "\": ";
    AppendValue(out, field, value);
}

// One top-level item per line, each with its whole subtree inline, so the
// text grows with the tree and not with its depth squared.
void AppendValue(std::string& out, MenuField, const std::vector<CMenuItem>& items) {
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
        const char* separator = "{";
        ForEachItemField([&](auto field, const auto& value) {
            AppendMember(out, separator, field, value);
            separator = ", ";
        }, item);
        out += ", \"children\": [";
        open.emplace_back(&item.children, 0);
    }
}

}  // namespace

std::string ToJson(const CTesselExtension& e) {
    std::string out;
    const char* separator = "{\n  ";
    ForEachSetting([&](auto field, const auto& value) {
        AppendMember(out, separator, field, value);
        separator = ",\n  ";
    }, e);
    return out + "\n}\n";
}

namespace {

// ---- Reading -------------------------------------------------------------

// A member that cannot be used: exit status 2, nothing written. Control
// characters in the JSON's names and texts are escaped where every message
// is reported, so it stays one line.
[[noreturn]] void Invalid(const std::string& member, const std::string& problem) {
    throw UsageError(member + ": " + problem);
}

CString StringValue(const json& value, const std::string& member) {
    if (!value.is_string()) Invalid(member, "expected a string");
    return platform::FromUtf8(value.get<std::string>());
}

int32_t IntValue(const json& value, const std::string& member) {
    if (!value.is_number_integer()) Invalid(member, "expected an integer");
    if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX))
        Invalid(member, "integer out of the 32-bit range");
    return int32_t(value.get<int64_t>());
}

COLORREF ColourValue(const json& value, const std::string& member) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > 0xFFFFFFFFu) Invalid(member, "colour number out of the 32-bit range");
        return COLORREF(value.get<uint64_t>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "automatic") return AutomaticColor;
        if (text.size() == 7 && text[0] == '#') {
            COLORREF rgb = 0;  // red first in the text
            bool hex = true;
            for (size_t i = 1; i < text.size(); ++i) {
                const int digit = platform::HexDigitValue(text[i]);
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

std::vector<CMenuItem> ReadItems(const json& items);

// One field's value from its JSON member, named `member` in messages.
int32_t ReadValue(IntegerField, const json& value, const std::string& member) { return IntValue(value, member); }
COLORREF ReadValue(ColourField, const json& value, const std::string& member) { return ColourValue(value, member); }
CString ReadValue(TextField, const json& value, const std::string& member) { return StringValue(value, member); }
std::vector<CMenuItem> ReadValue(MenuField, const json& value, const std::string&) { return ReadItems(value); }
CMapStringToString ReadValue(BreakpointsField, const json& value, const std::string& member) {
    if (!value.is_object()) Invalid(member, "expected an object of key to value text");
    CMapStringToString map;
    for (const auto& [key, text] : value.items()) map[platform::FromUtf8(key)] = StringValue(text, member + "." + key);
    return map;
}

// Lays a JSON object's members over the fields that `walk(visit)` walks; a
// member left out keeps its value. A member neither listed nor among
// `others` (which the caller reads) is refused. `place` names a member in
// messages.
template <class Walk, class Place>
void ReadFields(const json& object, const Walk& walk, const Place& place,
                std::initializer_list<std::string_view> others) {
    for (const auto& member : object.items()) {
        const std::string& name = member.key();  // a structured binding cannot be captured before clang 16
        bool known = std::find(others.begin(), others.end(), name) != others.end();
        walk([&](auto field, auto&) { known = known || name == field.name; });
        if (!known) Invalid(place(name), "unknown member");
    }
    walk([&](auto field, auto& target) {
        if (const auto value = object.find(field.name); value != object.end())
            target = ReadValue(field, *value, place(field.name));
    });
}

// One item without its children; a member left out keeps the value of a
// new item.
void ReadItemFields(CMenuItem& target, const json& item, const std::vector<size_t>& indexes) {
    if (!item.is_object()) Invalid(ItemPath(indexes, ""), "expected an object");
    ReadFields(
        item, [&](auto visit) { ForEachItemField(visit, target); },
        [&](const std::string& name) { return ItemPath(indexes, name); }, {"children"});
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

// Lays the members of a JSON form over the element; a member left out keeps
// its value. Every value is checked before the caller writes anything.
void ApplyJson(CTesselExtension& e, const json& given) {
    // The tree is read aside and handed over whole, so that the next link
    // lookup starts from the first entry.
    std::vector<CMenuItem> items;
    const auto walk = [&](auto visit) {
        ForEachSetting(
            [&](auto field, auto& member) {
                if constexpr (std::is_same_v<decltype(field), MenuField>) {
                    visit(field, items);
                } else {
                    visit(field, member);
                }
            },
            e);
    };
    ReadFields(given, walk, [](const std::string& name) { return name; }, {});
    if (given.contains("items")) e.ReplaceItems(std::move(items));
    // Sizes given without an entry for the current breakpoint are filed
    // under it, as the properties sheet's OK does; otherwise the new
    // element's entry would replace them as soon as that breakpoint is
    // selected (publish does), and commands would disagree.
    const auto map = given.find("breakpointData");
    const bool entry = map != given.end() && map->contains(std::to_string(e.currentBreakpoint));
    if ((given.contains("fontSize") || given.contains("iconSize")) && !entry) e.StoreBreakpointData();
}

}  // namespace

void ImportJson(CTesselExtension& e, std::string_view text, const std::string& source) {
    json given;
    try {
        given = json::parse(text);
    } catch (const json::exception& error) {
        throw UsageError(source + ": invalid JSON (" + error.what() + ")");
    }
    if (!given.is_object()) Invalid(source, "expected a JSON object");
    ApplyJson(e, given);
}

}  // namespace cli
