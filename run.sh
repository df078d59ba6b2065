#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
kelvor_install
kelvor_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/kelvor4 "$@"
