#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the program needs.
# Idempotent and non-interactive: the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache clang-format
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins
  qt6-serialport-dev qt6-multimedia-dev libqt6svg6
  # Qt's own dialogs and menus in Korean (qtbase_ko)
  qt6-translations-l10n
  # libraries
  libzip-dev libsodium-dev libsimpleini-dev libcurl4-openssl-dev pxlib-dev libxlsxwriter-dev libsqlite3-dev
  # Korean glyphs
  fonts-nanum fonts-nanum-coding
  # tests and benchmarks
  xvfb xauth zip unzip python3 socat poppler-utils python3-aiosmtpd sqlite3
  python3-openpyxl unrtf minisign
  # the tests' own throwaway PostgreSQL cluster (several desks on one server)
  postgresql-15
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # The tests start a cluster of their own: the package need not make and start the system's.
  if [[ " ${missing[*]} " == *" postgresql-15 "* ]]; then
    "${sudo_cmd[@]}" mkdir -p /etc/postgresql-common/createcluster.d
    echo "create_main_cluster = false" | "${sudo_cmd[@]}" tee /etc/postgresql-common/createcluster.d/drivana-tests.conf >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
