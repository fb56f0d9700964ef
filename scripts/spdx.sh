#!/bin/bash
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Checks (default) or adds (--add) the licence notice that every source
# file of the repository starts with:
#
#   // SPDX-FileCopyrightText: 2026 VelConfig developers
#   // SPDX-License-Identifier: LGPL-2.1-or-later
#
# with "#" instead of "//" in CMake, shell, pkg-config and other files whose
# comments start with "#", as one XML comment in XML files and as .\" lines
# in manual pages. The lines go
# first, after a "#!" line or an "<?xml ...?>" declaration. Files that cannot
# carry a comment, or whose exact bytes tests depend on (fixtures, the fuzz
# corpus, the demo cascade), are listed with their licence in REUSE.toml
# instead. Only files known to git are looked at.
#
#   scripts/spdx.sh [--check]   exit 1 and say what to add when a file lacks it
#   scripts/spdx.sh --add       add the lines where they are missing
set -euo pipefail
cd "$(dirname "$0")/.."
MODE=${1:---check}
COPYRIGHT="SPDX-FileCopyrightText: 2026 VelConfig developers"
LICENSE="SPDX-License-Identifier: LGPL-2.1-or-later"

# Path patterns of REUSE.toml (quoted strings of its "path" lists); in
# [[ == ]] a "*" also matches "/", so "dir/**" covers the whole folder.
mapfile -t EXEMPT < <(sed -n 's/^[[:space:]]*"\([^"]*\)",\{0,1\}[[:space:]]*$/\1/p' REUSE.toml)

exempt() {
    local pattern
    for pattern in "${EXEMPT[@]}"; do
        # shellcheck disable=SC2053
        [[ $1 == $pattern ]] && return 0
    done
    return 1
}

# The comment style of a file: slash, hash, xml, or unknown.
style() {
    case "$1" in
    *.cpp | *.h | *.cpp.in | *.h.in | *.qml | *.qmltypes | *.js) echo slash ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.sh | *.pc.in | *.cfg | *.py | *.pl) echo hash ;;
    .ci/run | .clang-format | .editorconfig | .gitignore | */.gitignore | Doxyfile | Doxyfile.in | *.yml | *.yaml) echo hash ;;
    *.xml | *.ts | *.qrc | *.svg) echo xml ;;
    *.[1-8]) echo roff ;;
    *) echo unknown ;;
    esac
}

notice() {
    case "$1" in
    slash) printf '// %s\n// %s\n' "$COPYRIGHT" "$LICENSE" ;;
    hash) printf '# %s\n# %s\n' "$COPYRIGHT" "$LICENSE" ;;
    xml) printf '<!--\n%s\n%s\n-->\n' "$COPYRIGHT" "$LICENSE" ;;
    roff) printf '.\\" %s\n.\\" %s\n' "$COPYRIGHT" "$LICENSE" ;;
    esac
}

has_notice() {
    local head
    head=$(head -n 6 "$1")
    [[ $head == *"SPDX-FileCopyrightText: "* && $head == *"$LICENSE"* ]]
}

add_notice() {
    local file=$1 kind=$2 tmp first
    tmp=$(mktemp)
    first=$(head -n 1 "$file")
    if [[ $first == '#!'* || ($kind == xml && $first == '<?xml'*) ]]; then
        {
            printf '%s\n' "$first"
            notice "$kind"
            tail -n +2 "$file"
        } > "$tmp"
    else
        {
            notice "$kind"
            [ -s "$file" ] && echo
            cat "$file"
        } > "$tmp"
    fi
    cat "$tmp" > "$file" # keeps the file's mode
    rm -f "$tmp"
}

missing=0
# The tree's files as git knows them; without git (or outside a checkout)
# nothing could be checked, which must not pass for a clean tree.
if ! FILES=$(git ls-files -z --cached --others --exclude-standard | tr '\0' '\n'); then
    echo "scripts/spdx.sh: cannot list the tree's files with git (is git installed, is this a git checkout?)" >&2
    exit 1
fi

while IFS= read -r file; do
    [ -f "$file" ] || continue
    exempt "$file" && continue
    has_notice "$file" && continue
    kind=$(style "$file")
    if [ "$MODE" = --add ] && [ "$kind" != unknown ]; then
        add_notice "$file" "$kind"
        echo "added the licence notice to $file"
        continue
    fi
    if [ $missing -eq 0 ]; then
        echo "scripts/spdx.sh: these files lack the licence notice at their top (after a #! line or an <?xml?> declaration):"
    fi
    missing=$((missing + 1))
    echo
    if [ "$kind" = unknown ]; then
        echo "  $file: a kind of file this script does not know. If it takes comments, put the two lines"
        echo "    $COPYRIGHT"
        echo "    $LICENSE"
        echo "  in its comment syntax at its top and add its pattern to style() in scripts/spdx.sh;"
        echo "  if it cannot carry them (a fixture, generated data), add its path to a \"path\" list in REUSE.toml."
    else
        echo "  $file: add these lines"
        notice "$kind" | sed 's/^/    /'
    fi
done <<< "$FILES"

if [ $missing -gt 0 ]; then
    echo
    echo "$missing file(s) without the licence notice; bash scripts/spdx.sh --add adds it to every file of a known kind."
    exit 1
fi
[ "$MODE" = --add ] || echo "licence notice: every source file carries it"
