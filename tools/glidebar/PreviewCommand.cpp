// glidebar preview: the element drawn as the design canvas shows it, on a
// white raster surface, written as PNG.
#include "core/TesselExtension.h"
#include "platform/CairoDC.h"
#include "tools/glidebar/Command.h"
#include "tools/glidebar/Element.h"

namespace cli {
namespace {

int RunPreview(const Parsed& parsed) {
    const Element element = LoadElement(parsed[0].text);
    // The font folders and the fonts are both set up before Draw.
    UseFontFolders(*element, parsed);
    RegisterFonts(*element);

    const Value& size = parsed["--size"];
    // The size counts pixels whatever the resolution: 500x80 at 192 dpi is still a 500 by 80
    // image. A null result becomes a Failure quoting the size.
    const auto dc = CCairoDC::Create(size.width, size.height, parsed["--dpi"].number);
    if (!dc) throw Failure("cannot make a " + size.text + " image");
    // Cleared before drawing, so that places the element does not paint come out white.
    dc->Clear(RGB(255, 255, 255));
    const RECT box{0, 0, size.width, size.height};
    element->Draw(dc.get(), &box);
    const std::string& out = parsed["--out"].text;
    // The file is written only after the whole drawing is done; a failed write ends the command
    // with the file's name.
    if (!dc->WritePng(ToText(out))) throw Failure(out + ": cannot be written");
    return 0;
}

// The fallback size is this command's own and does not follow the page defaults publish uses.
const Command preview("preview", "the design-time drawing as a PNG", {kElementFile},
                      {{.name = "--out", .value = "PNG", .help = "the image file to write", .required = true},
                       {.name = "--size", .value = "WxH", .help = "the image size in pixels", .rule = {Kind::Size},
                        .fallback = "500x80"},
                       {.name = "--dpi", .value = "D", .help = "the screen resolution the drawing assumes",
                        .rule = {Kind::Integer, 1, 10000}, .fallback = "96"},
                       FontLibraryOption(), FontAwesomeOption()},
                      RunPreview);

}  // namespace
}  // namespace cli
