#!/bin/sh
# Runs one Windows program in the build's own Wine prefix (WINEPREFIX, set by
# the test setup). The C locale keeps the ANSI code page at 1252 whatever the
# machine's locale is.
: "${WINEPREFIX:?WINEPREFIX must name the build's Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all LC_ALL=C LANG=C
exec /usr/lib/wine/wine64 "$@"
