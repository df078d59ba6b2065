#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
kelvor_install
# Only the program and what it starts beside it: the viewer and the headless
# driver. ./test.sh builds the tests and benchmarks.
kelvor_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -- kelvor4 kelvorv kelvor-sim
exec build/kelvor4 "$@"
