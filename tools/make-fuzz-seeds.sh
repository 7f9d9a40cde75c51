#!/usr/bin/env bash
# Writes the fuzz targets' seed corpora into fuzz/corpus/TARGET/ from what
# the project itself makes: element streams and their JSON form by the
# command-line host, the icon fonts and maps the build laid out from the npm
# packages (cut down to a few glyphs), site structures like the tests'.
# Inputs of several parts join them with the separator of fuzz/FuzzInput.h.
#
#   tools/make-fuzz-seeds.sh [BUILD_DIR]   (default: build, after `make build`)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
glidebar="$build/glidebar"
fonts="$build/fonts"
[ -x "$glidebar" ] || { echo "make-fuzz-seeds: $glidebar is not built (run make build)" >&2; exit 1; }

corpus=fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$corpus"
mkdir -p "$corpus"/{xml-reader,json-reader,element-stream,clipboard-payload,breakpoint-data,import-json}
mkdir -p "$corpus"/{icon-font-catalog,svg-font-lookup,general-page-paste,site-structure}

# Element streams: a new element, and JSON forms imported by the host.
"$glidebar" new "$corpus/element-stream/new.glb"
cat > "$work/nested.json" <<'EOF'
{"elementId": 7, "iconFontName": "Material Icons", "inlineSvg": 1, "fontSize": 14,
 "breakpointData": {"768": "10|20", "-1": "12|32"},
 "items": [{"text": "Home", "url": "page://index.html", "icon": "home", "color": "#102030",
            "children": [{"text": "Café €", "url": "file:///tmp/a.pdf", "target": "_blank",
                          "children": [{"text": "Deep", "color": "automatic"}]}]},
           {"text": "Mail", "url": "mailto:ann@example.com", "icon": "mail", "color": 4278190080}]}
EOF
cat > "$work/plain.json" <<'EOF'
{"fontName": "Verdana", "textColor": "#FF0000", "shadowAlpha": 50, "items": [{"text": "Only"}]}
EOF
for form in nested plain; do
  "$glidebar" import "$work/$form.json" "$corpus/element-stream/$form.glb"
done
# A stream cut short, as a damaged project file ends.
head -c 100 "$corpus/element-stream/nested.glb" > "$corpus/element-stream/truncated.glb"

# The JSON form: what export writes of each stream.
for stream in "$corpus"/element-stream/*.glb; do
  name=$(basename "$stream" .glb)
  [ "$name" = truncated ] && continue
  "$glidebar" export "$stream" > "$corpus/import-json/$name.json"
done

python3 - "$corpus" "$fonts" <<'EOF'
import json, re, struct, sys
corpus, fonts = sys.argv[1], sys.argv[2]
SEP = b"\n--part--\n"

def write(target, name, data):
    with open(f"{corpus}/{target}/{name}", "wb") as f:
        f.write(data)

def read(path):
    with open(path, "rb") as f:
        return f.read()

# The archive's forms (platform/Archive.cpp): counts, and texts in the wide
# form, as the clipboard payload of Copy holds them.
def count(n):
    return struct.pack("<H", n) if n < 0xFFFF else struct.pack("<HI", 0xFFFF, n)

def text(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    length = struct.pack("<B", n) if n < 0xFF else struct.pack("<BH", 0xFF, n)
    return b"\xff\xfe\xff" + length + units

def record(item, children=()):
    fields = b"".join(text(item.get(k, "")) for k in ("text", "url", "target", "icon", "textCopy"))
    return fields + count(len(children)) + b"".join(record(*c) for c in children)

def payload(records):
    return count(len(records)) + b"".join(record(*r) for r in records)

payloads = {
    "empty": payload([]),
    "two": payload([({"text": "Shop", "url": "https://example.com/shop", "target": "_blank",
                      "icon": "fa-cart", "textCopy": "Shop"}, [({"text": "Sub"}, [])]),
                    ({"text": "Plain"}, [])]),
}
payloads["truncated"] = payloads["two"][:-1]
for name, data in payloads.items():
    write("clipboard-payload", name + ".bin", data)
    write("general-page-paste", name + ".bin", data)

# SVG fonts cut to their header and a few glyphs, the icon name first.
def cut_svg(path, keep):
    svg = read(path).decode("utf-8")
    head = svg[:svg.index("<glyph")]
    glyphs = [g for g in re.findall(r"<glyph\b[^>]*>", svg) if keep(g)][:3]
    return (head + "\n".join(glyphs) + "\n</font>\n</defs></svg>\n").encode("utf-8")

awesome = cut_svg(f"{fonts}/fontawesome/fontawesome-webfont.svg", lambda g: "&#xf015;" in g or "&#xf000;" in g)
material = cut_svg(f"{fonts}/library/Material Icons/MaterialIcons-Regular.svg",
                   lambda g: 'glyph-name="home"' in g or 'glyph-name="3d_rotation"' in g)
write("svg-font-lookup", "awesome-home.bin", b"home" + SEP + awesome)
write("svg-font-lookup", "material-home.bin", b"home" + SEP + material)
write("svg-font-lookup", "material-rotation.bin", b"3d rotation" + SEP + material)
write("xml-reader", "svg-font.xml", awesome)
write("xml-reader", "svg-font-utf16.xml", material.decode("utf-8").encode("utf-16-le"))

# A site structure as the host hands it (the page picker's tests' form).
site = ('<?xml version="1.0"?><site><folder name="Blog" url="./blog/">'
        '<page name="Post &amp; more" url="./blog/post.html"><bookmark name="top"/></page></folder>'
        '<page name="Home" url="./index.html" current_page="1"/><!-- note --><![CDATA[x]]>'
        '<value>&#65;&#x42;&lt;&gt;&quot;&apos;&nbsp;</value></site>')
write("xml-reader", "site.xml", site.encode("utf-8"))
write("xml-reader", "site-utf16.xml", site.encode("utf-16-le"))
# The item's link, then the site structure.
write("site-structure", "page-link.bin", b"./blog/post.html#top" + SEP + site.encode("utf-8"))
write("site-structure", "web-link.bin", b"https://example.com/" + SEP + site.encode("utf-8"))

# Icon-font maps: the Iconic map the build made, and the first entries of
# Material's .ijmap.
iconic_map = read(f"{fonts}/library/Iconic/open-iconic.json")
ijmap = json.loads(read(f"{fonts}/library/Material Icons/MaterialIcons-Regular.ijmap"))
small_ijmap = json.dumps({"icons": dict(list(ijmap["icons"].items())[:12])}).encode("utf-8")
small_iconic = json.dumps({"icons": dict(list(json.loads(iconic_map)["icons"].items())[:12])}).encode("utf-8")
write("json-reader", "iconic.json", iconic_map)
write("json-reader", "material.ijmap", small_ijmap)
write("json-reader", "nested.json", b'{"a": [1, [2, {"b": "c\\u0041"}], true, null], // note\n "d": {}}')

# Font, .json map, .ijmap map, icon name, font size in points.
iconic_ttf = read(f"{fonts}/library/Iconic/open-iconic.ttf")
write("icon-font-catalog", "iconic-json.bin", SEP.join([iconic_ttf, small_iconic, b"", b"account-login", b"14"]))
write("icon-font-catalog", "iconic-ijmap.bin", SEP.join([iconic_ttf, b"", small_ijmap, b"3d rotation", b""]))
write("icon-font-catalog", "no-font.bin", SEP.join([b"", b"", b"", b"x", b"96"]))

# The selected breakpoint (a trailing "+" for inline SVG), then keys and
# values of the map.
write("breakpoint-data", "current.bin", SEP.join([b"-1", b"-1", b"12|32", b"768", b"10|20"]))
write("breakpoint-data", "inline-svg.bin", SEP.join([b"768+", b"768", b"9|", b"480", b"|16"]))
write("breakpoint-data", "odd.bin", SEP.join([b"2147483647", b"2147483647", b" 99999999999|-5x", b"0", b"|"]))
EOF

echo "make-fuzz-seeds: $(find "$corpus" -type f | wc -l) seeds in $corpus"
