#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a host against the
# installed headers alone and runs it against the installed module.
set -euo pipefail
build=$1
cxx=${2:-c++}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
"$cxx" -std=c++20 -I"$prefix/include/glidebar" "$(dirname "$0")/host.cpp" \
  -L"$prefix/lib" -lglidebar-platform -Wl,-rpath,"$prefix/lib" -ldl -o "$prefix/host"
out=$("$prefix/host" "$prefix/lib/glidebar/Glidebar.tlx64")
echo "$out"
expected=$'version 11, 5 items, 5 links, font Arial\nbitmap 16x16'
[ "$out" = "$expected" ] || { echo "unexpected output; wanted:"; echo "$expected"; exit 1; }
