#!/bin/sh
# One script against the simulator: registers QVVm6.dll in the build's Wine
# prefix, starts the simulator with a record, runs the script with cscript
# (QV2HOST names the simulator), then checks what the script saw (it ends by
# printing "<its name> ok") and what the server received (the record's
# digest against <script>.expected), and unregisters the DLL.
#   run_script_test.sh WINE_RUN DLL PYTHON SIMULATOR DIGEST SCRIPT [CASE]
# CASE (default: SCRIPT) names <CASE>.expected and, when the server must do
# more than answer, the simulator's JSON script <CASE>.sim.json.
set -eu
wine_run=$1 dll=$2 python=$3 simulator=$4 digest=$5 script=$6 case=${7:-$6}

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
work=$(mktemp -d)
simulator_pid=
cleanup() {
  [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null && wait "$simulator_pid" 2>/dev/null
  timeout 60 "$wine_run" regsvr32 /u /s "$(windows_path "$dll")" || true
  rm -rf "$work"
}
trap cleanup EXIT

timeout 60 "$wine_run" regsvr32 /s "$(windows_path "$dll")"
set --
[ -f "$case.sim.json" ] && set -- --script "$case.sim.json"
"$python" -B "$simulator" --port 0 --port-file "$work/port" --record "$work/record.jsonl" \
  --time-limit 100 "$@" >"$work/simulator.out" 2>&1 &
simulator_pid=$!
tries=0
until [ -s "$work/port" ]; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || { echo "the simulator did not start"; cat "$work/simulator.out"; exit 1; }
  sleep 0.1
done

status=0
output=$(QV2HOST="127.0.0.1:$(cat "$work/port")" NBX_LOGDIR="$(windows_path "$work")" \
  timeout 90 "$wine_run" cscript //nologo "$(windows_path "$script")" 2>&1) || status=1
printf '== what the script saw\n%s\n' "$output"
printf '%s\n' "$output" | tr -d '\r' | grep -qx "$(basename "$script") ok" || status=1
kill "$simulator_pid" 2>/dev/null; wait "$simulator_pid" 2>/dev/null || true
simulator_pid=
printf '== what the server received\n'
"$python" -B "$digest" "$work/record.jsonl"
"$python" -B "$digest" "$work/record.jsonl" "$case.expected" || status=1
if [ -f "$work/Valmora6.txt" ]; then printf '== the error log\n'; cat "$work/Valmora6.txt"; fi
exit $status
