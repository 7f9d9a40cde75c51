#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that every installed
# header compiles on its own, then builds the host of this folder outside the
# tree with find_package(Glidebar) and runs it against the installed module.
#   run.sh BUILD_DIR CMAKE GENERATOR CXX
set -euo pipefail
build=$1 cmake=$2 generator=$3 cxx=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix/include/glidebar" && find . -name '*.h' | sort) | while read -r header; do
  echo "#include \"${header#./}\"" | "$cxx" -std=c++20 -fsyntax-only -I"$prefix/include/glidebar" -x c++ - ||
    { echo "installed header ${header#./} does not compile on its own"; exit 1; }
done

"$cmake" -S "$here" -B "$work/host" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
"$cmake" --build "$work/host" >/dev/null
out=$("$work/host/host")
echo "$out"
expected=$'version 11, 5 items, 5 links, font Arial\nstream 428 bytes, reloaded html same\nfirst cell c0c0c0\nbitmap 16x16'
[ "$out" = "$expected" ] || { echo "unexpected output; wanted:"; echo "$expected"; exit 1; }
