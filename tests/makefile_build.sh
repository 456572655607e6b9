#!/bin/sh
# Builds both programs with the plain Makefile, in a copy of the sources as a
# project's tools/ folder would hold them, and runs each.
set -eu
src=$1
cxx=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$src/Makefile" "$src/ips" "$src/common" "$src/romquarry" "$src/romsplice" "$dir"
make -s -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror"
"$dir/romquarry/romquarry" -h | grep -q '^romquarry$'
"$dir/romsplice/romsplice" -h | grep -q '^romsplice \[-h\] ROM PATCH OUT$'
echo "make build: ok"
