#!/bin/bash
# Builds everything and runs the whole test suite:
#  1. configure and build (build/);
#  2. install into a temporary prefix and build a small consumer project
#     against the installed CMake package, so a broken package fails;
#  3. run every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
BUILD=${VELCONFIG_BUILD_DIR:-$SRC/build}
JOBS=${JOBS:-$(nproc)}

cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"

PREFIX=$(mktemp -d /tmp/velconfig-prefix.XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" > /dev/null
bash "$SRC/tests/consumer/run.sh" "$PREFIX"

ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
