#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
kelvor_install
kelvor_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x build/kelvor4 ]; then
  exec build/kelvor4 "$@"
fi
# Until the window exists, simulate the first example headless.
exec build/kelvor-sim --runs 10 build/examples/Lesson1.rbd
