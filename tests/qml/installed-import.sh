#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
# Installs the build into a temporary prefix and imports orvo.config from
# there with a plain QML engine (see qmlimporthost.cpp).
#   installed-import.sh <build dir> <qmlimporthost> <document> <qml dir below the prefix>
set -euo pipefail
BUILD=$1 HOST=$2 DOCUMENT=$3 QMLDIR=$4
PREFIX=$(mktemp -d /tmp/velconfig-qmlprefix.XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" > "$PREFIX/install.log" || { cat "$PREFIX/install.log"; exit 1; }
test -f "$PREFIX/$QMLDIR/orvo/config/qmldir" || { echo "no qmldir in $PREFIX/$QMLDIR/orvo/config"; exit 1; }
# Only the prefix: no build-tree library may be found.
unset LD_LIBRARY_PATH
QML_IMPORT_PATH="$PREFIX/$QMLDIR" "$HOST" "$PREFIX/$QMLDIR" "$DOCUMENT" "$PREFIX/"
