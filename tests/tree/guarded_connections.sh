#!/bin/bash
# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# Every connection of the program goes through the error guard (src/ui/ErrorGuard.h): nowhere
# else does the program connect a signal, start a single-shot timer or queue a call, the ways
# Qt's event loop would run a function of ours outside the guard. Comment lines do not count,
# nor the socket function ::connect of the global namespace. Run from the top of the tree;
# prints every other way found.
set -u
cd "${1:-.}" || exit 2

found=$(grep -rnE --include='*.cpp' --include='*.h' \
    '(^|[^[:alnum:]_.>:])connect\(|[[:alnum:]_]::connect\(|\bsingleShot\(|\binvokeMethod\(|\bcallOnTimeout\(' src |
    grep -v '^src/ui/ErrorGuard\.h:' | grep -vE '^[^:]+:[0-9]+:\s*//')
if [ -n "$found" ]; then
    echo "Connected outside the error guard (use connectGuarded or runGuardedLater):"
    echo "$found"
    exit 1
fi
