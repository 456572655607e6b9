#!/bin/sh
# Checks the shape of the code from its #include lines: each folder is a
# layer that includes only folders below it in LAYERS (and itself), and
# within a folder no two files include each other, directly or in a ring.
# A file's unit is its name without .h or .cpp, so a header and its source
# count as one.
# Usage: layers.sh SOURCE_ROOT
set -eu
cd "$1"

# Bottom first.
LAYERS="ips common romquarry/messages romquarry/scan romquarry/preprocess romquarry/gas romquarry/plain
romquarry/output romquarry/report romquarry/cli romquarry romsplice"

rank() {
	n=0
	for layer in $LAYERS; do
		if [ "$layer" = "$1" ]; then
			echo $n
			return
		fi
		n=$((n + 1))
	done
	echo "unknown"
}

status=0
edges=$(mktemp "${TMPDIR:-/tmp}/romtools-layers-XXXXXX")
trap 'rm -f "$edges"' EXIT

for file in $(find ips common romquarry romsplice -name '*.h' -o -name '*.cpp' | sort); do
	folder=${file%/*}
	from=$(rank "$folder")
	if [ "$from" = unknown ]; then
		echo "$file: its folder $folder is not a layer of tests/checks/layers.sh" >&2
		status=1
		continue
	fi
	unit=${file%.*}
	for target in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
		to=$(rank "${target%/*}")
		if [ "$to" = unknown ] || [ "$to" -gt "$from" ]; then
			echo "$file includes $target, which is not below ${folder}" >&2
			status=1
		fi
		if [ "${target%/*}" = "$folder" ] && [ "${target%.*}" != "$unit" ]; then
			echo "$unit ${target%.*}" >>"$edges"
		fi
	done
done

# tsort names the units of a ring and fails.
if ! tsort "$edges" >/dev/null; then
	echo "files of one folder include each other (the units tsort names above)" >&2
	status=1
fi
[ $status -eq 0 ] && echo "$(echo $LAYERS | wc -w) layers, no upward include, no ring"
exit $status
