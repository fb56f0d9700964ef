#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Builds the Debian packages from debian/ with dpkg-buildpackage -us -uc -b
# in a copy of the source tree, so that nothing is written into the tree,
# then checks them with lintian (errors fail; warnings are shown).
#
#   scripts/build-debs.sh OUTDIR     the .deb files end up in OUTDIR
#
# Needs the build dependencies of debian/control, debhelper, dpkg-dev and
# lintian (scripts/install-deps.sh installs them). JOBS sets the parallelism.
set -euo pipefail
OUT=${1:?usage: build-debs.sh OUTDIR}
cd "$(dirname "$0")/.."
SRC=$(pwd)
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d /tmp/velconfig-deb.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The files git knows (committed or not, ignored ones left out): no build
# directory of the tree reaches the package build.
mkdir "$WORK/velconfig"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$WORK/velconfig" -xf -
# Files deleted in the work tree but still known to git are skipped by tar.

(cd "$WORK/velconfig" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b > "$WORK/build.log" 2>&1) || {
    tail -n 40 "$WORK/build.log" | cut -c1-400
    echo "build-debs.sh: dpkg-buildpackage failed"
    exit 1
}
mv "$WORK"/*.deb "$WORK"/*.buildinfo "$WORK"/*.changes "$OUT"/
ls -1 "$OUT"/*.deb

if command -v lintian > /dev/null; then
    # --fail-on error: warnings and informational tags are shown, not fatal.
    lintian --fail-on error "$OUT"/*.deb || {
        echo "build-debs.sh: lintian found errors in the packages"
        exit 1
    }
    echo "lintian: no errors"
else
    echo "build-debs.sh: lintian is not installed; the packages were not checked"
fi
