// glidebar preview: the element drawn as the design canvas shows it, on a
// white raster surface, written as PNG.
#include <charconv>

#include "core/TesselExtension.h"
#include "platform/CairoDC.h"
#include "platform/FileSystem.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

struct Options {
    std::string file;
    std::string out;
    int width = 500;
    int height = 80;
    int dpi = 96;
};

// A whole decimal number in [low, high] at the start of `text`; the rest of
// the text is returned through `rest`.
bool ReadNumber(std::string_view text, int low, int high, int& value, std::string_view& rest) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    rest = text.substr(size_t(end - text.data()));
    return error == std::errc() && value >= low && value <= high;
}

Options Parse(const Arguments& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--out" && arg != "--size" && arg != "--dpi") {
            if (arg.starts_with("--")) throw UsageError("unknown option " + arg);
            if (!options.file.empty()) throw UsageError("expects one FILE");
            options.file = arg;
            continue;
        }
        if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        std::string_view rest;
        if (arg == "--out") {
            options.out = value;
        } else if (arg == "--size") {
            std::string_view height;
            if (!ReadNumber(value, 1, CCairoDC::kMaxSide, options.width, rest) || !rest.starts_with('x') ||
                !ReadNumber(rest.substr(1), 1, CCairoDC::kMaxSide, options.height, height) || !height.empty())
                throw UsageError("--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(CCairoDC::kMaxSide));
        } else if (!ReadNumber(value, 1, 10000, options.dpi, rest) || !rest.empty()) {
            throw UsageError("--dpi takes a number from 1 to 10000");
        }
    }
    if (options.file.empty() || options.out.empty()) throw UsageError("expects FILE --out PNG");
    return options;
}

// The fonts a host has installed: the Font Awesome file and every font of
// the icon-font library, so that the family names the element asks for
// find them.
void RegisterFonts(CTesselExtension& element) {
    const CString fontAwesome = element.GetFontAwesomeFileName();
    if (!platform::RegisterFontFile(fontAwesome))
        throw Failure(platform::ToUtf8(fontAwesome) + ": cannot load the font");
    for (const platform::FoundFile& folder : platform::FindFiles(element.iconFontLibraryFolder, u"")) {
        if (!folder.isDirectory) continue;
        for (const platform::FoundFile& font : platform::FindFiles(folder.path, u".ttf"))
            platform::RegisterFontFile(font.path);
    }
}

int RunPreview(const Arguments& args) {
    const Options options = Parse(args);
    const Element element = LoadElement(options.file);
    element->SetFontLibraryFolder(ToText(DefaultFontLibraryFolder()).c_str(),
                                  ToText(DefaultFontAwesomeFolder()).c_str());
    RegisterFonts(*element);

    const auto dc = CCairoDC::Create(options.width, options.height, options.dpi);
    if (!dc) throw Failure("cannot make a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                           " image");
    dc->Clear(RGB(255, 255, 255));
    const RECT box{0, 0, options.width, options.height};
    element->Draw(dc.get(), &box);
    if (!dc->WritePng(ToText(options.out))) throw Failure(options.out + ": cannot be written");
    return 0;
}

const Command preview("preview", "FILE --out PNG [--size WxH] [--dpi D]", RunPreview);

}  // namespace
}  // namespace cli
