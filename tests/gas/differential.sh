#!/bin/sh
# The long run of the differential test of romquarry --gas against the GNU
# assembler, outside CI:
#
#   tests/gas/differential.sh [N [SEED]]     (default: 500 projects from seed 1)
#
# BUILD names the build directory (default: build); GAS_DIFFERENTIAL_FLAGS
# adds flags (--ips32 for base ROMs above 16 MiB in every fourth project,
# --self-check for the generator alone, --keep DIR to look at the projects,
# --pending NAME to draw a construct added to the generator last; every
# run draws them all, as --pending all asks).
set -eu
count=${1:-500}
seed=${2:-1}
build=${BUILD:-build}
program=$build/tests/gas/gas_differential
if [ ! -x "$program" ]; then
	echo "$program not found: build first (cmake --build $build), or set BUILD" >&2
	exit 2
fi
# shellcheck disable=SC2086
exec "$program" --pending all ${GAS_DIFFERENTIAL_FLAGS:-} "$build/romquarry/romquarry" "$build/romsplice/romsplice" "$count" "$seed"
