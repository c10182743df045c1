#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quiet and quick when all are there.
set -euo pipefail

# clang builds the fuzz preset (its libFuzzer and sanitizer runtimes come with it); CI builds it.
packages=(cmake ninja-build g++ clang qt6-base-dev qt6-multimedia-dev libgtest-dev libgmock-dev
          libbenchmark-dev zlib1g-dev libjpeg-dev fonts-dejavu-core ccache)
# Optional: real-window screenshots (xvfb xauth imagemagick, xdotool to drive them).
if [ "${QEL3_EXTRA_DEPS:-0}" = "1" ]; then packages+=(xvfb xauth imagemagick xdotool); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
