#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
kelvor_install
kelvor_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
