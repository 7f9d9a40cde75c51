#!/usr/bin/env bash
# The main job on the built-in default element.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli="$build/glidebar"

"$cli" about
