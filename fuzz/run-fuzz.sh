#!/bin/sh
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
# Builds the INI fuzz target with clang (libFuzzer and AddressSanitizer) in
# a build directory of its own and runs it for a bounded time.
#
#   fuzz/run-fuzz.sh [seconds]       default 60
#
# VELCONFIG_FUZZ_BUILD_DIR chooses the build directory (default:
# build-fuzz in the source tree). The seed corpus in fuzz/corpus/ is copied, so the
# inputs the run adds never land in the source tree. A failing input is
# left as crash-* in the current directory, and the script exits non-zero.
set -eu

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${VELCONFIG_FUZZ_BUILD_DIR:-$source_dir/build-fuzz}

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELCONFIG_BUILD_FUZZ=ON \
    -DVELCONFIG_BUILD_TESTS=OFF -DVELCONFIG_BUILD_TOOLS=OFF \
    -DVELCONFIG_BUILD_BENCH=OFF -DVELCONFIG_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_iniparser

corpus=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$corpus" "$log"' EXIT
cp "$source_dir"/fuzz/corpus/* "$corpus"/

# VELCONFIG_FUZZ_SEED and VELCONFIG_FUZZ_RUNS make a run repeatable: the
# same seed and number of runs explore the same inputs on every machine (a
# slower machine that stops at the time limit explores a prefix of them).
extra=""
if [ -n "${VELCONFIG_FUZZ_SEED:-}" ]; then
    extra="$extra -seed=$VELCONFIG_FUZZ_SEED"
fi
if [ -n "${VELCONFIG_FUZZ_RUNS:-}" ]; then
    extra="$extra -runs=$VELCONFIG_FUZZ_RUNS"
fi

status=0
# shellcheck disable=SC2086
QT_HASH_SEED=0 "$build_dir/fuzz/fuzz_iniparser" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 $extra "$corpus" >"$log" 2>&1 || status=$?

# The last status line carries coverage and corpus size; the final stats
# carry the number of executions.
grep -E '^#[0-9]+' "$log" | tail -n 1 || true
grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzzing failed (exit $status):" >&2
    grep -v -E '^#[0-9]+' "$log" | tail -n 60 >&2
fi
exit "$status"
