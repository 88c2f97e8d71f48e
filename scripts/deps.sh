#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need.
# As root it runs apt-get itself; otherwise it prints the exact command and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev clang-14 libclang-rt-14-dev
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libcairo2-dev libpng-dev libmspack-dev
  libicu-dev libxml2-dev libcurl4-openssl-dev libsecret-1-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils cups-client abook tidy
  xvfb xdotool xclip x11-utils xdg-utils openbox
  python3 python3-vobject glabels-data
  radicale python3-requests openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
