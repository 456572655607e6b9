#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 60)
# from the seeds and the stored corpus. Exits non-zero when a target finds a
# fault; the input that found it is left in build-fuzz/artifacts.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
. "$root/fuzz/common.sh"

prepare_corpus
for target in $TARGETS; do
	printf 'fuzz_%s: ' "$target"
	"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
		-artifact_prefix="$build/artifacts/$target-" "$corpus/$target" 2>"$build/fuzz_$target.log" ||
		{ echo "FAILED"; tail -n 40 "$build/fuzz_$target.log"; exit 1; }
	grep 'stat::number_of_executed_units' "$build/fuzz_$target.log" | sed 's/.*: *//; s/$/ executions, no finding/'
done
