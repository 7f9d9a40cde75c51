#!/usr/bin/env python3
"""Generates the icon-font data the build needs from the installed npm fonts.

  gen_icon_tables.py tables PACKAGE_JSON NODE_MODULES OUTPUT.cpp
      The built-in Font Awesome and Material Icons name tables as C++ source,
      from the Font Awesome releases that PACKAGE_JSON pins.
  gen_icon_tables.py map STYLESHEET OUTPUT.json
      An icon-font map file ({"icons":{"e000":{"name":"..."}}}) from a style
      sheet whose rules read `[data-glyph=NAME]:before { content:'\\e000'; }`.

Output files are written whole: to a temporary file that then replaces them.
"""
import json
import os
import re
import sys
import tempfile

# Code points that keep one name, plus the second names some glyphs carry.
# 4.4 moved "genderless" to a glyph of its own at U+F22D; the table keeps it
# on U+F1DB, where the 4.3 font put it, beside "circle-thin".
FONT_AWESOME_DROPPED = [0xF22D]
FONT_AWESOME_SECOND_NAMES = [("genderless", 0xF1DB), ("facebook-f", 0xF09A), ("inr", 0xF156)]
# The logo's style sheet rule lists the short alias "fa" first; the table
# names the glyph by its full name.
FONT_AWESOME_NAMES = {0xF2B4: "font-awesome"}
# Rows the tables must hold, as a guard against a changed package.
FONT_AWESOME_TELLING = [("glass", 0xF000), ("font-awesome", 0xF2B4), ("envelope", 0xF0E0),
                        ("instagram", 0xF16D), ("twitter", 0xF099), ("youtube", 0xF167),
                        ("gear", 0xF013), ("times", 0xF00D), ("save", 0xF0C7), ("edit", 0xF044)]
MATERIAL_ICONS_TELLING = [("ac unit", 0xEB3B), ("home", 0xE88A), ("menu", 0xE5D2),
                          ("search", 0xE8B6), ("error", 0xE000), ("spa", 0xEB4C)]

FA_RULE = re.compile(r'((?:\.fa-[a-z0-9-]+:before\s*,?\s*)+)\{\s*content:\s*"\\([0-9a-fA-F]+)";?\s*\}')
FA_NAME = re.compile(r"\.fa-([a-z0-9-]+):before")
GLYPH_RULE = re.compile(r"\[data-glyph=([A-Za-z0-9_-]+)\]:before\s*\{\s*content:\s*'\\([0-9a-fA-F]+)'")


def fail(message):
    sys.exit(f"gen_icon_tables: {message}")


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        fail(f"{path}: {error.strerror}")


def write_whole(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".gen-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def font_awesome_releases(package_json):
    """The pinned releases, oldest first, and the current one: "font-awesome"
    is the current release, each "font-awesome-X.Y.Z" alias an older one."""
    try:
        dependencies = json.loads(read_text(package_json))["dependencies"]
    except (ValueError, KeyError):
        fail(f"{package_json}: no dependencies object")
    current = dependencies.get("font-awesome", "none")
    older = [name.removeprefix("font-awesome-") for name in dependencies if name.startswith("font-awesome-")]
    for release in older:
        if dependencies[f"font-awesome-{release}"] != f"npm:font-awesome@{release}":
            fail(f"{package_json}: font-awesome-{release} must alias npm:font-awesome@{release}")
    releases = [*older, current]
    if not all(re.fullmatch(r"\d+\.\d+\.\d+", release) for release in releases):
        fail(f"{package_json}: Font Awesome releases must be exact versions: {releases}")
    releases.sort(key=lambda release: tuple(map(int, release.split("."))))
    if releases[-1] != current:
        fail(f"{package_json}: font-awesome {current} is older than an aliased release")
    return releases, current


def font_awesome_sheet(node_modules, release, current):
    package = "font-awesome" if release == current else f"font-awesome-{release}"
    text = read_text(os.path.join(node_modules, package, "css", "font-awesome.css"))
    names = []  # (name, code point) in the order the sheet lists them
    for rule in FA_RULE.finditer(text):
        code = int(rule.group(2), 16)
        names.extend((name, code) for name in FA_NAME.findall(rule.group(1)))
    if not names:
        fail(f"no icon rules in the Font Awesome {release} style sheet")
    return names


# Each code point is named after the earliest release that has it, so renamed
# icons keep the name their first release gave them ("gear" rather than its
# later alias "cog").
def font_awesome_rows(package_json, node_modules):
    releases, current = font_awesome_releases(package_json)
    sheets = [font_awesome_sheet(node_modules, release, current) for release in releases]
    first_name = dict(FONT_AWESOME_NAMES)
    for sheet in sheets:
        for name, code in sheet:
            first_name.setdefault(code, name)
    current = {code for _, code in sheets[-1]}
    rows = [(first_name[code], code) for code in current if code not in FONT_AWESOME_DROPPED]
    rows += FONT_AWESOME_SECOND_NAMES
    return sorted(rows, key=lambda row: row[0].encode())


def material_icons_rows(node_modules):
    path = os.path.join(node_modules, "material-design-icons-iconfont", "dist", "fonts", "codepoints")
    rows = []
    for line in read_text(path).splitlines():
        if not line.strip():
            continue
        name, code = line.split()
        rows.append((name.replace("_", " "), int(code, 16)))
    return sorted(rows, key=lambda row: row[0].encode())


def check(rows, label, count, distinct, first, last, telling):
    if len(rows) != count or rows[0] != first or rows[-1] != last:
        fail(f"{label}: {len(rows)} rows from {rows[0]} to {rows[-1]}; "
             f"expected {count} from {first} to {last}")
    if len({code for _, code in rows}) != distinct:
        fail(f"{label}: {len({code for _, code in rows})} code points; expected {distinct}")
    missing = [row for row in telling if row not in rows]
    if missing:
        fail(f"{label}: rows missing: {missing}")
    if any(code > 0xFFFF for _, code in rows):
        fail(f"{label}: a code point above U+FFFF")


def cpp_table(symbol, rows):
    lines = [f"const IconTableRow k{symbol}[] = {{"]
    lines += [f'    {{u"{name}", 0x{code:04X}}},' for name, code in rows]
    lines.append("};")
    return "\n".join(lines)


def generate_tables(package_json, node_modules, output):
    awesome = font_awesome_rows(package_json, node_modules)
    check(awesome, "Font Awesome", 636, 633, ("500px", 0xF26E), ("youtube-square", 0xF166),
          FONT_AWESOME_TELLING)
    material = material_icons_rows(node_modules)
    check(material, "Material Icons", 932, 932, ("3d rotation", 0xE84D), ("zoom out map", 0xE56B),
          MATERIAL_ICONS_TELLING)
    text = "\n".join([
        "// Generated by tools/gen_icon_tables.py from the installed npm packages",
        "// font-awesome and material-design-icons-iconfont; do not edit.",
        '#include "iconfonts/IconFontTables.h"',
        "",
        "namespace {",
        "",
        cpp_table("FontAwesomeTable", awesome),
        "",
        cpp_table("MaterialIconsTable", material),
        "",
        "}  // namespace",
        "",
        "std::span<const IconTableRow> FontAwesomeTable() { return kFontAwesomeTable; }",
        "std::span<const IconTableRow> MaterialIconsTable() { return kMaterialIconsTable; }",
        "",
    ])
    write_whole(output, text)


def generate_map(stylesheet, output):
    names = {}  # code text -> names, in the order of the sheet
    for rule in GLYPH_RULE.finditer(read_text(stylesheet)):
        names.setdefault(rule.group(2).lower(), []).append(rule.group(1))
    if not names:
        fail(f"{stylesheet}: no [data-glyph=...] rules")
    members = []
    for code, glyph_names in names.items():
        inner = ",".join(f'"name{i or ""}":"{name}"' for i, name in enumerate(glyph_names))
        members.append(f'"{code}":{{{inner}}}')
    write_whole(output, '{"icons":{' + ",".join(members) + "}}\n")


def main(argv):
    if len(argv) == 5 and argv[1] == "tables":
        generate_tables(argv[2], argv[3], argv[4])
    elif len(argv) == 4 and argv[1] == "map":
        generate_map(argv[2], argv[3])
    else:
        fail("usage: gen_icon_tables.py tables PACKAGE_JSON NODE_MODULES OUTPUT.cpp"
             " | map STYLESHEET OUTPUT.json")


if __name__ == "__main__":
    main(sys.argv)
