#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins qt6-translations-l10n
  libsodium-dev libcrypt-dev libpcre2-dev nlohmann-json3-dev
  libzint-dev libzip-dev libcups2-dev cups-daemon cups
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-liberation2
  xvfb xauth poppler-utils zbar-tools gnumeric unzip locales
)
BACKPORTS_LIST=/etc/apt/sources.list.d/bookworm-backports.list

# The tests also run in a Spanish locale, whose numbers are written with a decimal comma.
TEST_LOCALE=es_ES.UTF-8
have_test_locale() { locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; }
ensure_test_locale() {
  have_test_locale && return 0
  if ! grep -q "^${TEST_LOCALE} UTF-8" /etc/locale.gen 2>/dev/null; then
    if grep -q "^# *${TEST_LOCALE} UTF-8" /etc/locale.gen 2>/dev/null; then
      $SUDO sed -i "s/^# *${TEST_LOCALE} UTF-8/${TEST_LOCALE} UTF-8/" /etc/locale.gen
    else
      echo "${TEST_LOCALE} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  fi
  $SUDO locale-gen >/dev/null
}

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
  ensure_test_locale
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
# The mirror this machine already installs bookworm from: the first one-line "deb" entry for
# bookworm, else the first deb822 stanza whose Suites hold bookworm.
debian_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                       if ($(i + 1) == "bookworm") { print $i; exit } }' "$f"
  done | head -n 1 | grep . && return 0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suites = ""; types = ""
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^URIs:/)   { uri = $n;   sub(/^URIs:[ \t]*/, "", uri); sub(/[ \t].*/, "", uri) }
             if ($n ~ /^Suites:/) { suites = " " $n " " }
             if ($n ~ /^Types:/)  { types = " " $n " " }
           }
           if (uri != "" && types ~ /[ \t]deb[ \t]/ && suites ~ /[ \t]bookworm[ \t]/) { print uri; exit } }' "$f"
  done | head -n 1 | grep .
}

if [ $need_sqlcipher -eq 1 ] && [ ! -f "$BACKPORTS_LIST" ]; then
  if ! mirror=$(debian_mirror); then
    echo "setup: no Debian bookworm package source is configured in /etc/apt/sources.list or" >&2
    echo "/etc/apt/sources.list.d/, so bookworm-backports (SQLCipher 4.6) cannot be added. Add your" >&2
    echo "Debian mirror for bookworm and run this again." >&2
    exit 1
  fi
  echo "deb $mirror bookworm-backports main" | $SUDO tee "$BACKPORTS_LIST" >/dev/null
fi
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $need_sqlcipher -eq 1 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports libsqlcipher-dev
fi
ensure_test_locale
