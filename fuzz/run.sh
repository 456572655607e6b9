#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 60)
# from the seed corpora. Exits non-zero when a target finds a fault; the
# input that found it is left in build-fuzz/artifacts.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"

CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -DROMTOOLS_FUZZ=ON -DBUILD_TESTING=OFF \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4 --target fuzz_apply fuzz_source_scan fuzz_linker_script >/dev/null

corpus="$build/corpus"
rm -rf "$corpus"
sh "$root/fuzz/seeds.sh" "$corpus"
mkdir -p "$build/artifacts"
# The targets work in scratch directories below this one.
export TMPDIR="$build/scratch"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
for target in apply source_scan linker_script; do
	printf 'fuzz_%s: ' "$target"
	"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
		-artifact_prefix="$build/artifacts/$target-" "$corpus/$target" 2>"$build/fuzz_$target.log" ||
		{ echo "FAILED"; tail -n 40 "$build/fuzz_$target.log"; exit 1; }
	grep 'stat::number_of_executed_units' "$build/fuzz_$target.log" | sed 's/.*: *//; s/$/ executions, no finding/'
done
