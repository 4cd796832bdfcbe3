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
for script in "$@"; do
  step cscript //nologo "$(windows_path "$script")" || status=1
done
step regsvr32 /u /s "$(windows_path "$dll")" || status=1
step "$check" unregistered || status=1
exit $status
