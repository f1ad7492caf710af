#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian source package and the packages of the committed tree (HEAD) twice and
# compares them byte for byte. The second build runs in a folder of another name and depth, in another time zone and
# with another umask, as a second machine would.
#
#   tests/packaging/reproducible.sh OUTPUT
set -euo pipefail

output=$(realpath -m "$1")
project=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$project" rev-parse HEAD)
echo "reproducible: building $commit twice"
[[ -z "$(git -C "$project" status --porcelain --untracked-files=no)" ]] ||
    echo "reproducible: uncommitted changes are left out" >&2

rm -rf "$output"
first=$output/first
second=$output/second/built-elsewhere
"$project/scripts/build-deb" "$first" "$commit"
(umask 0002 && TZ=Pacific/Kiritimati "$project/scripts/build-deb" "$second" "$commit")

differ=0
packages=0
for file in "$first"/*.dsc "$first"/*.tar.* "$first"/*.deb; do
    name=$(basename "$file")
    [[ "$name" == *.deb ]] && packages=$((packages + 1))
    if cmp -s "$file" "$second/$name"; then
        echo "same:   $name $(sha256sum <"$file" | cut -d' ' -f1)"
        continue
    fi
    differ=1
    echo "DIFFER: $name"
    if [[ "$name" == *.deb ]]; then
        # Which files inside differ, to start the search from.
        diff <(dpkg-deb --fsys-tarfile "$file" | tar -tv --full-time) \
            <(dpkg-deb --fsys-tarfile "$second/$name" | tar -tv --full-time) || true
        diff <(dpkg-deb --ctrl-tarfile "$file" | tar -xO ./md5sums) \
            <(dpkg-deb --ctrl-tarfile "$second/$name" | tar -xO ./md5sums) || true
    fi
done
[[ $packages -ge 2 ]] || { echo "reproducible: expected the package and its -dbgsym" >&2; exit 1; }
exit $differ
