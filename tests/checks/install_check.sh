#!/bin/sh
# Installs the build tree into a fresh prefix and checks what lands there;
# the manual pages must format without a warning.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in romquarry romsplice; do
	test -x "$prefix/bin/$program"
	page="$prefix/share/man/man1/$program.1"
	test -f "$page"
	if command -v groff >/dev/null 2>&1; then
		warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
		test -z "$warnings" || { echo "$page: $warnings"; exit 1; }
	fi
	"$prefix/bin/$program" -h >/dev/null
done
echo "install: ok"
