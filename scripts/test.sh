#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Builds everything and runs the whole test suite:
#  0. every source file carries its licence notice (scripts/spdx.sh);
#  1. configure and build (build/) with the tests, tools, benchmarks and
#     examples switched on, whatever an earlier configuration chose;
#  2. the reference documentation (docs target; any Doxygen warning, such
#     as an undocumented public symbol, fails);
#  3. install into a temporary prefix and run tests/consumer/run.sh on it:
#     the installed tools, CMake and pkg-config consumers of each library and
#     the compiler example, all without LD_LIBRARY_PATH;
#  4. the benchmark in its short mode, to prove that it still works;
#  5. the fuzz target for a bounded, repeatable run (a fixed seed, 6,000
#     runs, at most VELCONFIG_FUZZ_SECONDS, default 90; VELCONFIG_SKIP_FUZZ=1
#     skips it);
#  6. the whole suite once more in a clang build with AddressSanitizer and
#     UndefinedBehaviorSanitizer (VELCONFIG_SKIP_SANITIZE=1 skips it);
#  7. every test with CTest (no tests found is a failure);
#  8. the Debian packages (scripts/build-debs.sh, lintian errors fail),
#     installed on this machine, a consumer built against the system install,
#     velconfig --help and the QML module used from them, then removed again,
#     also on failure (VELCONFIG_SKIP_DEBS=1 skips it; needs root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
BUILD=${VELCONFIG_BUILD_DIR:-$SRC/build}
JOBS=${JOBS:-$(nproc)}

echo "== licence notices"
bash "$SRC/scripts/spdx.sh"

echo "== build"
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELCONFIG_BUILD_TESTS=ON -DVELCONFIG_BUILD_TOOLS=ON -DVELCONFIG_BUILD_BENCH=ON -DVELCONFIG_BUILD_EXAMPLES=ON
cmake --build "$BUILD" -j "$JOBS"

echo "== reference documentation (Doxygen, warnings are errors)"
cmake --build "$BUILD" --target docs

echo "== install and out-of-tree consumers"
PREFIX=$(mktemp -d /tmp/velconfig-prefix.XXXXXX)
DEBS=""
INSTALLED_PACKAGES=()
cleanup() {
    if [ ${#INSTALLED_PACKAGES[@]} -gt 0 ]; then
        echo "== removing the Debian packages again"
        "${AS_ROOT[@]}" dpkg --purge "${INSTALLED_PACKAGES[@]}" > /dev/null || true
    fi
    rm -rf "$PREFIX" ${DEBS:+"$DEBS"}
}
trap cleanup EXIT
cmake --install "$BUILD" --prefix "$PREFIX" > /dev/null
bash "$SRC/tests/consumer/run.sh" "$PREFIX"

echo "== benchmark, short mode"
"$BUILD/bench/velconfig_bench" --short > "$BUILD/bench-short.txt"
tail -n 4 "$BUILD/bench-short.txt"

if [ -z "${VELCONFIG_SKIP_FUZZ:-}" ]; then
    echo "== fuzzing"
    # A fixed seed and number of runs: CI explores the same inputs every
    # time, so a landing never depends on the luck of the draw. Longer,
    # random campaigns are run by hand (see the README).
    VELCONFIG_FUZZ_BUILD_DIR="$SRC/build-fuzz" VELCONFIG_FUZZ_SEED=${VELCONFIG_FUZZ_SEED:-20261222} \
        VELCONFIG_FUZZ_RUNS=${VELCONFIG_FUZZ_RUNS:-6000} \
        bash "$SRC/fuzz/run-fuzz.sh" "${VELCONFIG_FUZZ_SECONDS:-90}"
fi

if [ -z "${VELCONFIG_SKIP_SANITIZE:-}" ]; then
    echo "== test suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
    # Clang's UndefinedBehaviorSanitizer also checks loads of enumeration
    # values outside their range (GCC's does not); every finding stops the
    # test (-fno-sanitize-recover, set by VELCONFIG_SANITIZE). A build
    # directory of its own, so that one configured with GCC is not reused.
    SANITIZE_BUILD=${VELCONFIG_SANITIZE_BUILD_DIR:-$SRC/build-sanitize-clang}
    cmake -S "$SRC" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVELCONFIG_SANITIZE=address,undefined -DVELCONFIG_BUILD_TESTS=ON -DVELCONFIG_BUILD_TOOLS=ON \
        -DVELCONFIG_BUILD_BENCH=OFF -DVELCONFIG_BUILD_EXAMPLES=OFF
    cmake --build "$SANITIZE_BUILD" -j "$JOBS"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        ctest --test-dir "$SANITIZE_BUILD" --output-on-failure --no-tests=error -j "$JOBS" -E 'qmlimport-installed|qmldemo'
fi

echo "== test suite"
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$JOBS"

if [ -z "${VELCONFIG_SKIP_DEBS:-}" ]; then
    echo "== Debian packages: build, lintian, install, use, remove"
    if [ "$(id -u)" -eq 0 ]; then
        AS_ROOT=()
    else
        AS_ROOT=(sudo)
    fi
    DEBS=$(mktemp -d /tmp/velconfig-debs.XXXXXX)
    JOBS=$JOBS bash "$SRC/scripts/build-debs.sh" "$DEBS"
    PACKAGES=(libvelconfigcore6 libvelconfiggui6 libvelconfigqml6 qml6-module-orvo-config libvelconfig-dev
        velconfig-tools velconfig-doc)
    FILES=()
    for package in "${PACKAGES[@]}"; do
        FILES+=("$(ls "$DEBS/${package}"_*.deb)")
    done
    # Removed again on exit, also when a step below fails.
    INSTALLED_PACKAGES=("${PACKAGES[@]}")
    "${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${FILES[@]}" > "$DEBS/install.log" 2>&1 || {
        cat "$DEBS/install.log"
        exit 1
    }
    [ "$(dpkg -S /usr/bin/velconfig | cut -d: -f1)" = velconfig-tools ]
    /usr/bin/velconfig --help > /dev/null
    echo "velconfig --help runs from the package velconfig-tools"
    bash "$SRC/tests/consumer/run.sh" --system
    # The QML module from the package, in Qt's own QML directory.
    mkdir -p "$DEBS/home" && mkdir -p -m 700 "$DEBS/runtime"
    HOME="$DEBS/home" XDG_CONFIG_HOME="$DEBS/home/.config" XDG_RUNTIME_DIR="$DEBS/runtime" \
        QT_QPA_PLATFORM=offscreen ORVO_SKIP_ORVORC=1 \
        "$BUILD/tests/qmlimporthost" "/usr/lib/$(gcc -print-multiarch)/qt6/qml" \
        "$SRC/tests/qml/data/importcheck.qml" /usr/lib/
    echo "orvo.config imported from the package qml6-module-orvo-config"
fi
