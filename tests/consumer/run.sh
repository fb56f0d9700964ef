#!/bin/bash
# Builds and runs the out-of-tree consumer against an installed prefix.
set -euo pipefail
PREFIX=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d /tmp/velconfig-consumer.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cmake -S "$HERE" -B "$WORK" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" > "$WORK/configure.log" || { cat "$WORK/configure.log"; exit 1; }
cmake --build "$WORK" > "$WORK/build.log" || { cat "$WORK/build.log"; exit 1; }
export LD_LIBRARY_PATH="$PREFIX/lib:$PREFIX/lib/$(gcc -print-multiarch 2>/dev/null || true)${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CONFIG_DIRS="$WORK/etc/xdg" ORVO_SKIP_ORVORC=1
mkdir -p "$HOME"
"$WORK/consumer"
echo "consumer project built and ran against $PREFIX"
