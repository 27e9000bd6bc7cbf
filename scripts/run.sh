#!/usr/bin/env bash
# Builds the program and starts it. The program folder (Drivana.ini, Data, Backup) is build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRIVANA_TESTS=OFF
cmake --build build -j"$(nproc)" --target Drivana
exec build/bin/Drivana "$@"
