# Sourced by the scripts: the build's own Wine prefix, made on first use, and
# a persistent wineserver for the runs in between.
WINE_BIN=/usr/lib/wine
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=-all LC_ALL=C LANG=C

# Bump when the prefix's settings change, so older prefixes are made anew.
PREFIX_STAMP="$WINEPREFIX/.nbx-prefix-2"

ensure_wine_prefix() {
  [ -f "$PREFIX_STAMP" ] && return
  echo "Creating Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  "$WINE_BIN/wine64" wineboot -i </dev/null >/dev/null 2>&1
  # The null driver lets hidden windows (socket notification) work without a display.
  "$WINE_BIN/wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  # A crashing test prints its backtrace and ends instead of waiting on a dialog.
  "$WINE_BIN/wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  "$WINE_BIN/wineserver" -k -w || true
  touch "$PREFIX_STAMP"
}

# Wine's service processes inherit the pipes of the first wine process; started
# here with their own null streams, they cannot keep ctest waiting.
start_wineserver() {
  # Fails when a server for the prefix already runs, which is as good.
  "$WINE_BIN/wineserver" -p 2>/dev/null || true
  setsid "$WINE_BIN/wine64" cmd /c exit </dev/null >/dev/null 2>&1
  trap stop_wineserver EXIT
}

stop_wineserver() {
  "$WINE_BIN/wineserver" -k -w 2>/dev/null || true
}
