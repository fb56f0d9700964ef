#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Installs the Debian 12 packages needed to build, test, document, package
# and run VelConfig. Run it as yourself: as root it calls apt-get directly,
# as another user it asks sudo for the two apt-get commands only.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo > /dev/null; then
    as_root=(sudo --preserve-env=DEBIAN_FRONTEND)
else
    echo "install-deps.sh: installing packages needs root; run it as root or install sudo" >&2
    exit 1
fi

"${as_root[@]}" apt-get update -q
# Build, test and run (git: the licence check and the package build take
# the tree's files from it). Recommended packages come along (fonts for the
# offscreen and Xvfb rendering of the GUI tests).
"${as_root[@]}" apt-get install -y -q \
    build-essential cmake ninja-build pkg-config git \
    qt6-base-dev qt6-base-dev-tools \
    qt6-declarative-dev qt6-declarative-dev-tools \
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
    qt6-qpa-plugins libgl-dev \
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick qml6-module-qtquick-window \
    qml6-module-qtqml-workerscript qml6-module-qtquick-controls \
    qml6-module-qtquick-layouts qml6-module-qtquick-templates \
    libglib2.0-dev \
    xvfb xauth fonts-dejavu-core \
    desktop-file-utils \
    clang libclang-rt-14-dev
# Reference documentation and Debian packaging: only what they need.
"${as_root[@]}" apt-get install -y -q --no-install-recommends \
    doxygen \
    debhelper dpkg-dev fakeroot lintian
