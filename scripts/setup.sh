#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins
  libsodium-dev libcrypt-dev libpcre2-dev nlohmann-json3-dev
  libzint-dev libzip-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-liberation2
  xvfb xauth poppler-utils zbar-tools
)
BACKPORTS_LIST=/etc/apt/sources.list.d/bookworm-backports.list

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# SQLCipher 4.6 only exists in bookworm-backports (bookworm's own is 3.4).
need_sqlcipher=1
if dpkg-query -W -f='${Status} ${Version}' libsqlcipher-dev 2>/dev/null | grep -q "install ok installed 4\."; then
  need_sqlcipher=0
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_sqlcipher -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if [ $need_sqlcipher -eq 1 ] && [ ! -f "$BACKPORTS_LIST" ]; then
  echo "deb http://deb.debian.org/debian bookworm-backports main" | $SUDO tee "$BACKPORTS_LIST" >/dev/null
fi
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $need_sqlcipher -eq 1 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports libsqlcipher-dev
fi
