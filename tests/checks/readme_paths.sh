#!/bin/sh
# Checks that every file or folder of the tree that the README names by its
# path (`tests/...`, `tests/checks/...`) is there, so that a move of a file
# does not leave the README pointing at nothing.
# Usage: readme_paths.sh SOURCE_ROOT
set -eu
cd "$1"
status=0
for path in $(grep -o '`tests/[A-Za-z0-9_./-]*`' README.md | tr -d '`' | sort -u); do
	if [ ! -e "$path" ]; then
		echo "README.md names $path, which is not in the tree" >&2
		status=1
	fi
done
[ $status -eq 0 ] && echo "every tests/ path the README names is in the tree"
exit $status
