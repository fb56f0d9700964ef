#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Builds the libraries and the tools (no tests) and shows the demo
# configuration cascade of examples/. It builds in build-demo/, a directory
# of its own, so it never changes the configuration of the test build in
# build/ (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
BUILD=${VELCONFIG_DEMO_BUILD_DIR:-$SRC/build-demo}
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELCONFIG_BUILD_TESTS=OFF -DVELCONFIG_BUILD_TOOLS=ON \
    -DVELCONFIG_BUILD_BENCH=OFF -DVELCONFIG_BUILD_EXAMPLES=OFF > /dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
bash "$SRC/examples/demo/run-demo.sh" "$BUILD"
