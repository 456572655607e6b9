#!/bin/sh
# Builds both programs with the plain Makefile, in a copy of the sources as a
# project's tools/ folder would hold them, and runs each.
set -eu
src=$1
cxx=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$src/Makefile" "$src/ips" "$src/common" "$src/romquarry" "$src/romsplice" "$dir"
make -s -j4 -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror"
"$dir/romquarry/romquarry" -h | grep -q '^romquarry$'
"$dir/romsplice/romsplice" -h | grep -q '^romsplice \[-h\] ROM PATCH OUT$'
# Up to date until a header changes; then only the program that includes it
# is out of date.
make -q -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror"
touch "$dir/romsplice/patch.h"
if make -q -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror" romsplice/romsplice; then
	echo "a changed header does not rebuild the program that includes it" >&2
	exit 1
fi
make -q -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror" romquarry/romquarry
# The portable code paths alone, as on a system that is not Linux; make
# clean leaves the sources as they were copied.
make -s -C "$dir" clean
if [ -e "$dir/obj" ]; then
	echo "make clean leaves obj/" >&2
	exit 1
fi
make -s -j4 -C "$dir" CXX="$cxx" CXXFLAGS="-O1 -Wall -Wextra -Wpedantic -Werror" ROMTOOLS_PORTABLE=ON
if nm -D --undefined-only "$dir/romsplice/romsplice" | grep -q copy_file_range; then
	echo "ROMTOOLS_PORTABLE=ON still copies in the kernel" >&2
	exit 1
fi
echo "make build: ok"
