// glidebar icons / svg: the icon-font catalog and the inline SVG of an icon,
// on the font folders the build laid out unless others are named.
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

struct FontFolders {
    std::string library = DefaultFontLibraryFolder();
    std::string fontAwesome = DefaultFontAwesomeFolder();
};

// A folder as the host passes one: ending with a separator.
std::string AsFolder(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Takes the folder options out of the arguments and checks that `count`
// arguments remain.
Arguments ParseFolders(const Arguments& args, size_t count, FontFolders& folders) {
    Arguments rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--font-library" || arg == "--fontawesome") {
            if (i + 1 == args.size()) throw UsageError(arg + " needs a folder");
            (arg == "--font-library" ? folders.library : folders.fontAwesome) = AsFolder(args[++i]);
        } else if (arg.size() > 2 && arg.starts_with("--")) {
            throw UsageError("unknown option " + arg);
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != count) throw UsageError("expects " + std::to_string(count) + " argument(s), see glidebar --help");
    return rest;
}

void UseFolders(CTesselExtension& element, const FontFolders& folders) {
    const CString library = ToText(folders.library), fontAwesome = ToText(folders.fontAwesome);
    element.SetFontLibraryFolder(library.c_str(), fontAwesome.c_str());
}

int RunIcons(const Arguments& args) {
    FontFolders folders;
    const Arguments rest = ParseFolders(args, 1, folders);
    const Element element = NewElement();
    UseFolders(*element, folders);
    CStringArray entries;
    element->GetIconFontMap(ToText(rest[0]), entries);
    CString text;
    for (const CString& entry : entries) text += entry + u"\n";
    PrintText(text);
    return 0;
}

int RunSvg(const Arguments& args) {
    FontFolders folders;
    const Arguments rest = ParseFolders(args, 2, folders);
    const Element element = LoadElement(rest[0]);
    UseFolders(*element, folders);
    PrintText(element->GetIconSVG(ToText(rest[1]), u"$ID$-icon"));
    return 0;
}

const Command icons("icons", "FONT [--font-library DIR] [--fontawesome DIR]", RunIcons);
const Command svg("svg", "FILE ICON [--font-library DIR] [--fontawesome DIR]", RunSvg);

}  // namespace
}  // namespace cli
