#!/bin/bash
# Builds the project and shows the demo configuration cascade of examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
BUILD=${VELCONFIG_BUILD_DIR:-$SRC/build}
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELCONFIG_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
bash "$SRC/examples/demo/run-demo.sh" "$BUILD"
