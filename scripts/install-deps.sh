#!/bin/bash
# Installs the Debian 12 packages needed to build, test and run VelConfig.
# Run as root (or through sudo).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q \
    build-essential cmake ninja-build pkg-config \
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
