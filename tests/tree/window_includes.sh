#!/bin/bash
# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# The windows know none of each other: no window's file includes another window's header, no
# window is reached through a global pointer, and a window's class is named nowhere in the
# program but in its own files and in the program that owns the windows (Program.*). Comment
# lines do not count. Run from the top of the tree; prints what breaks the rule.
set -u
cd "${1:-.}" || exit 2
failed=0

declare -A classes=([Main]=TForm1 [Berechng]=TForm2 [Einstell]=TForm3 [Info]=TInfoBox)

# Lines of the program's C++ files that name the pattern, comment lines left out.
code_lines() {
    grep -rnE --include='*.cpp' --include='*.h' "$1" src | grep -vE '^[^:]+:[0-9]+:\s*//'
}

for window in "${!classes[@]}"; do
    class=${classes[$window]}
    found=$(code_lines "\\b${class}\\b" |
        grep -vE "^src/ui/(${window}|Program)\\.(cpp|h):")
    if [ -n "$found" ]; then
        echo "The window class ${class} named outside src/ui/${window}.* and src/ui/Program.*:"
        echo "$found"
        failed=1
    fi
    found=$(code_lines '#include "ui/(Main|Berechng|Einstell|Info)\.h"' |
        grep -E "^src/ui/${window}\\.(cpp|h):" | grep -v "#include \"ui/${window}\\.h\"")
    if [ -n "$found" ]; then
        echo "The window ${window} includes another window:"
        echo "$found"
        failed=1
    fi
done

found=$(code_lines '\bextern\b.*\b(TForm[0-9]+|TInfoBox)\b')
if [ -n "$found" ]; then
    echo "A window reached through a global pointer:"
    echo "$found"
    failed=1
fi

exit $failed
