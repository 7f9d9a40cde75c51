// glidebar edit: the element in a window of its own, as a host's design view
// shows it, with its properties sheet, publishing and saving.
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/gtk/GtkUi.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/EditorWindow.h"
#include "tools/glidebar/Element.h"
#include "tools/glidebar/SiteFolder.h"

namespace cli {
namespace {

// The host's site XML, or one made from the HTML files of a folder.
std::string SiteStructure(const std::string& site) {
    // Anything that is not a folder, a missing path included, is read as XML.
    return platform::IsDirectory(ToText(site)) ? SiteStructureFromFolder(site) : ReadSiteStructure(site);
}

int RunEdit(const Parsed& parsed) {
    const std::string& file = parsed[0].text;
    std::error_code error;
    // Looks at the name itself without following a link, so a link to nowhere counts as existing
    // and goes to LoadElement. Only a name that is not there starts a new element; an error such
    // as a forbidden folder does not pass for one.
    const bool exists = std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
    const Element element = exists ? LoadElement(file) : NewElement();
    UseFontFolders(*element, parsed);
    RegisterFonts(*element);
    element->LoadBreakpointData(parsed["--breakpoint"].number, 0);

    // The remembered settings are the base, and each option given below replaces its own part.
    PageOptions page = RememberedPublishing();
    // Reading by [] throws when there is neither a value nor a fallback, so both font options need
    // a fallback in their tables.
    page.fontLibrary = parsed["--font-library"].text;
    page.fontAwesome = parsed["--fontawesome"].text;
    if (const auto& id = parsed.All("--id"); !id.empty()) page.id = PlainIdOption(id[0].text);
    if (const auto& size = parsed.All("--size"); !size.empty()) {
        page.width = size[0].width;
        page.height = size[0].height;
    }
    if (const auto& rules = parsed.All("--publish-folder"); !rules.empty()) {
        // Given rules replace the remembered ones altogether instead of adding to them.
        page.publishFolders.clear();
        for (const Value& rule : rules) page.publishFolders.push_back(rule.text);
    }
    if (const auto& site = parsed.All("--site"); !site.empty()) {
        page.siteStructure = SiteStructure(site[0].text);
        // The element and the page options each get the structure, so both work from the same
        // site.
        element->SetSiteStructure(ToText(page.siteStructure).c_str());
    }

    // Only on a screen: a headless window would close at once.
    std::string why;
    // Comes after all the loading and checking, so a bad file or id is reported even without a
    // screen.
    const ui::UiBackend* screen = gtkui::StartBackend(why);
    if (screen == nullptr) throw Failure("cannot open a window: " + why);
    ui::UseBackend(screen);
    // The window is given the element itself, and being declared later it is destroyed first.
    CEditorWindow window(*element, file, page);
    window.DoModal();
    return 0;
}

// Options without a fallback stay empty when not given, which is how RunEdit knows to keep the
// remembered size, id and folder rules.
const Command edit(
    "edit", "the element in a window: its properties, publishing and saving", {kElementFile},
    {{.name = "--site", .value = "SITE", .help = "the host's site structure XML, or a folder of HTML pages"},
     {.name = "--breakpoint", .value = "N", .help = "the current breakpoint; -1 is the default one",
      .rule = {Kind::Integer, -1, 100000}, .fallback = "-1"},
     {.name = "--size", .value = "WxH", .help = "the element's box in pixels (default: the last one published)",
      .rule = {Kind::Size}},
     {.name = "--id", .value = "ID", .help = "the element's id in a published page (default: the last one)"},
     {.name = "--publish-folder", .value = "EXT|SUB",
      .help = "copies linked files ending in .EXT to the subfolder SUB when publishing", .repeated = true},
     FontLibraryOption(), FontAwesomeOption()},
    RunEdit);

}  // namespace
}  // namespace cli
