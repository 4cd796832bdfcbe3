#!/usr/bin/env bash
# The demo: builds what is missing (installing the tools first on a fresh
# machine), registers QVVm6.dll in the build's Wine prefix, starts the
# graphics-server simulator, runs examples/demo.vbs against it and prints
# what the script saw and what the server received, then unregisters the
# DLL. "scripts/demo.sh js" runs the JScript twin, examples/demo.js.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
case ${1:-vbs} in
  vbs) script=$ROOT/examples/demo.vbs case=$ROOT/tests/com/scripts/demo ;;
  js) script=$ROOT/examples/demo.js case=$ROOT/tests/com/scripts/demo_js ;;
  *) echo "usage: $0 [vbs|js]" >&2; exit 2 ;;
esac

"$ROOT/scripts/setup.sh"
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" --target QVVm6

. "$ROOT/scripts/wine-prefix.sh"
ensure_wine_prefix
start_wineserver

# The script tests' runner: it also holds the server's side against what
# the demo is known to send.
sh "$ROOT/tests/com/scripts/run_script_test.sh" "$ROOT/cmake/wine-run.sh" "$BUILD_DIR/com/QVVm6.dll" \
  python3 "$ROOT/simulator/simulator.py" "$ROOT/scripts/record_digest.py" "$script" "$case"
