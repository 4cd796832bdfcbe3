#!/usr/bin/env bash
# The script benchmark: registers the build's QVVm6.dll in the build's Wine
# prefix, starts the loopback sink, runs title_set.vbs and title_set.js
# under cscript against it (QV2HOST names the sink), then stops the sink and
# unregisters the DLL.
#   benchmarks/script_benchmark.sh [seconds per loop [rounds]]
# Do not run it while the tests run: they register the same DLL.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
. "$ROOT/scripts/wine-prefix.sh"
ensure_wine_prefix
start_wineserver

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
dll=$(windows_path "$BUILD_DIR/com/QVVm6.dll")
ports=$(mktemp)
sink_pid=
finish() {
  [ -n "$sink_pid" ] && kill "$sink_pid" 2>/dev/null || true
  "$WINE_BIN/wine64" regsvr32 /u /s "$dll" || true
  rm -f "$ports"
  stop_wineserver
}
trap finish EXIT

"$WINE_BIN/wine64" regsvr32 /s "$dll"
"$WINE_BIN/wine64" "$BUILD_DIR/benchmarks/sink_server.exe" 2 >"$ports" &
sink_pid=$!
for _ in $(seq 100); do
  port=$(head -n 1 "$ports" | tr -d '\r')
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the sink did not start" >&2; exit 1; }
for script in title_set.vbs title_set.js; do
  QV2HOST="127.0.0.1:$port" "$WINE_BIN/wine64" cscript //nologo \
    "$(windows_path "$ROOT/benchmarks/$script")" "$@"
done
wait "$sink_pid" || true
sink_pid=
tail -n +2 "$ports" | tr -d '\r'
