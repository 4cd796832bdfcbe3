#!/usr/bin/env bash
# Runs one benchmark program of the build in the build's own Wine prefix
# (made on first use), e.g. benchmarks/run.sh client_benchmark 5.
# Further arguments go to the program.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
. "$ROOT/scripts/wine-prefix.sh"
ensure_wine_prefix
start_wineserver
program=$1
shift
"$WINE_BIN/wine64" "$BUILD_DIR/benchmarks/$program.exe" "$@"
