#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
# Shows the demo cascade of this folder with the velconfig tool: a
# system-wide file with a locked entry and a locked group, system and user
# global files with a lockdown group, and the user's own file.
# The files are copied to a temporary directory first, so the demo never
# changes the tree or the real home directory.
set -euo pipefail
BUILD=${1:?usage: run-demo.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
VELCONFIG="$BUILD/tools/velconfig/velconfig"
WORK=$(mktemp -d /tmp/velconfig-demo.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cp -r "$HERE/etc" "$HERE/home" "$WORK/"

export HOME="$WORK/home"
export XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_CONFIG_DIRS="$WORK/etc/xdg"
export ORVO_SKIP_ORVORC=1

run() {
    echo
    local shown=""
    for arg in "$@"; do
        case "$arg" in
            *" "*) shown="$shown \"$arg\"" ;;
            *) shown="$shown $arg" ;;
        esac
    done
    echo "\$ velconfig$shown"
    "$VELCONFIG" "$@" || echo "(exit code $?)"
}

echo "Demo cascade: $XDG_CONFIG_DIRS/demorc (system), $XDG_CONFIG_DIRS/orvoglobals,"
echo "$XDG_CONFIG_HOME/orvoglobals (globals), $XDG_CONFIG_HOME/demorc (user)"
run groups demorc
run dump demorc --json
run explain demorc --group General Editor
run explain demorc --group Network Timeout
run explain demorc --group General Greeting
run get demorc --group General Name --locale de_DE
run get demorc --group General DataDir --type path
run get demorc --group General RecentFiles --type list
run set demorc --group General Editor emacs
run set demorc --group General Greeting "Hello, newcomer"
run get demorc --group General Greeting
