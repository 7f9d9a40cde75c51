// glidebar new | export | import | links: element streams on disk, their
// JSON form (tools/glidebar/ElementJson.h) and their link table.
#include <cstdio>
#include <string>

#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"
#include "tools/glidebar/ElementJson.h"

namespace cli {
namespace {

int RunNew(const Parsed& parsed) {
    StoreElement(*NewElement(), parsed[0].text);
    return 0;
}

int RunExport(const Parsed& parsed) {
    const std::string text = ToJson(*LoadElement(parsed[0].text));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Import starts from a new element: members left out keep its values, and
// a given breakpoint map replaces its map.
int RunImport(const Parsed& parsed) {
    const std::string& source = parsed[0].text;
    const auto bytes = platform::ReadFileBytes(ToText(source), platform::kMaxElementFileBytes);
    if (!bytes) throw Failure(source + ": cannot be read");
    const Element element = NewElement();
    ImportJson(*element, *bytes, source);
    StoreElement(*element, parsed[1].text);
    return 0;
}

int RunLinks(const Parsed& parsed) {
    const Element element = LoadElement(parsed[0].text);
    CString text;
    const int count = element->GetURLCount();
    for (int i = 0; i < count; ++i) text += ToText(std::to_string(i)) + u"\t" + element->GetURL(i) + u"\n";
    PrintText(text);
    return 0;
}

const Command newCommand("new", "writes a new element's project stream", {kElementFile}, {}, RunNew);
const Command exportCommand("export", "the element as JSON", {kElementFile}, {}, RunExport);
const Command importCommand("import", "a JSON form of the element into a project stream",
                            {{"JSON", "the JSON form; members left out keep a new element's values"}, kElementFile},
                            {}, RunImport);
const Command linksCommand("links", "the link table: index, tab, url", {kElementFile}, {}, RunLinks);

}  // namespace
}  // namespace cli
