#!/bin/sh
# Builds both tools, then runs the whole job on a copy of the example project
# in build/demo: generates its baserom.gba, makes baserom.ips with romquarry,
# applies it to a blank image with romsplice, checks that every span the
# sources name now agrees with baserom.gba, and prints the report of how much
# the build still takes from baserom.gba, with its map.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
rom_size=16777216

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j 4 --target romquarry romsplice make_baserom >/dev/null

work="$build/demo"
rm -rf "$work"
cp -R "$root/examples/project" "$work"
cd "$work"
"$build/examples/make_baserom" baserom.gba "$rom_size"

echo "\$ romquarry -I sound --MD baserom.ips.d"
"$build/romquarry/romquarry" -I sound --MD baserom.ips.d

"$build/examples/make_baserom" --blank blank.gba "$rom_size"
echo "\$ romsplice blank.gba baserom.ips patched.gba"
"$build/romsplice/romsplice" blank.gba baserom.ips patched.gba

echo "baserom.ips: $(wc -c < baserom.ips) bytes; what it depends on, in baserom.ips.d:"
cat baserom.ips.d
spans=$(grep -rh '\.incbin "baserom\.gba",' data graphics sound |
	sed 's/.*"baserom\.gba", *\([^,]*\), *\([0-9A-Fa-fx]*\).*/\1 \2/')
echo "$spans" | while read -r offset size; do
	if cmp -s -i "$((offset)):$((offset))" -n "$((size))" patched.gba baserom.gba; then
		echo "patched.gba agrees with baserom.gba at $offset, $size bytes"
	else
		echo "patched.gba differs from baserom.gba at $offset, $size bytes" >&2
		exit 1
	fi
done
echo "\$ romquarry -I sound --report - --map map.svg"
"$build/romquarry/romquarry" -I sound --report - --map map.svg 2>/dev/null
echo "The ROM map: $work/map.svg"
echo "Demo project: $work"
