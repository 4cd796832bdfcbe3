#!/usr/bin/env bash
# Installs what building and testing need, when it is missing. Safe to run
# again: it does nothing when everything is there.
set -euo pipefail

# binutils-mingw-w64-x86-64: objcopy and objdump, which move the DLL's debug
# information to a file of its own and check the DLL.
packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine64-tools cmake
          ninja-build googletest python3)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
