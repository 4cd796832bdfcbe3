#!/bin/sh
# Registers QVVm6.dll in the build's Wine prefix with regsvr32, checks the
# registry and runs the scripts against it, then unregisters it and checks
# that its keys are gone.
#   run_registration_test.sh WINE_RUN DLL CHECK_EXE SCRIPT...
set -eu
wine_run=$1 dll=$2 check=$3
shift 3

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
step() { printf '== %s\n' "$*"; timeout 120 "$wine_run" "$@"; }

step regsvr32 /s "$(windows_path "$dll")"
status=0
step "$check" registered || status=1
# A script ends by printing "<its name> ok": cscript exits 0 even on a
# syntax or run-time error, so the exit code alone proves nothing.
for script in "$@"; do
  output=$(step cscript //nologo "$(windows_path "$script")") || status=1
  printf '%s\n' "$output"
  printf '%s\n' "$output" | tr -d '\r' | grep -qx "$(basename "$script") ok" || status=1
done
step regsvr32 /u /s "$(windows_path "$dll")" || status=1
step "$check" unregistered || status=1
exit $status
