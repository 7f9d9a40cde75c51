#!/usr/bin/env bash
# The main job on the built-in default element: make it, look at its stream,
# JSON form and links, draw its preview and publish it as a page; then the
# same bar with Material Icons published as inline SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli="$build/glidebar"
rm -rf demo
mkdir -p demo

echo "== the module"
"$cli" about

echo
echo "== a new element: demo/default.glb ($("$cli" new demo/default.glb && stat -c %s demo/default.glb) bytes)"
"$cli" export demo/default.glb > demo/default.json
echo "its JSON form: demo/default.json"
echo "its links (index, tab, url):"
"$cli" links demo/default.glb

echo
echo "== Font Awesome icons: $("$cli" icons "Font Awesome" | wc -l) names, envelope as inline SVG:"
"$cli" svg demo/default.glb envelope

echo
echo "== the design-time preview"
"$cli" preview demo/default.glb --out demo/preview.png
echo "demo/preview.png"

echo
echo "== the published page with Font Awesome icons"
"$cli" publish demo/default.glb --out demo

cat > demo/material.json <<'JSON'
{"items":[{"text":"Home","icon":"home","color":"#1565C0"},
          {"text":"Search","icon":"search","color":"#2E7D32"},
          {"text":"Mail","icon":"email","color":"#C62828"},
          {"text":"Settings","icon":"settings","color":"#6A1B9A"}],
 "iconFontName":"Material Icons","inlineSvg":1}
JSON
"$cli" import demo/material.json demo/material.glb
echo
echo "== the published page with Material Icons as inline SVG"
"$cli" publish demo/material.glb --out demo/material-svg

echo
echo "Open these in a browser:"
echo "  $PWD/demo/index.html"
echo "  $PWD/demo/material-svg/index.html"
echo "and look at $PWD/demo/preview.png"
