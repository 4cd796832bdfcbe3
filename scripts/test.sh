#!/usr/bin/env bash
# Builds everything and runs every test under Wine. Installs what is missing
# first. Extra arguments go to ctest (for example -R string_test).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

"$ROOT/scripts/setup.sh"

[ -f "$BUILD_DIR/build.ninja" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR"

. "$ROOT/scripts/wine-prefix.sh"
ensure_wine_prefix
start_wineserver

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
