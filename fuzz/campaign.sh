#!/bin/sh
# A long fuzzing campaign, not for CI: runs each target for RUNS executions
# (default 10,000,000) split over JOBS processes (default 4), then merges
# what they found into a minimal corpus and stores it as fuzz/corpus/*.hex.
# Prints the executions of each target; exits non-zero on a finding, which
# is left in build-fuzz/artifacts.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
jobs=${2:-4}
build="$root/build-fuzz"
. "$root/fuzz/common.sh"

prepare_corpus
mkdir -p "$root/fuzz/corpus"
status=0
for target in $TARGETS; do
	work="$build/campaign-$target"
	rm -rf "$work"
	mkdir -p "$work/found" "$work/merged"
	(cd "$work" && "$build/fuzz/fuzz_$target" -runs=$((runs / jobs)) -jobs="$jobs" -workers="$jobs" \
		-print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
		"$work/found" "$corpus/$target" >/dev/null 2>&1) || status=1
	executed=$(cat "$work"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
		awk '{ n += $1 } END { print n + 0 }')
	"$build/fuzz/fuzz_$target" -merge=1 "$work/merged" "$work/found" "$corpus/$target" >/dev/null 2>&1
	"$build/fuzz/corpus_tool" pack "$work/merged" "$root/fuzz/corpus/$target.hex"
	echo "fuzz_$target: $executed executions, $(ls "$work/merged" | wc -l) inputs kept"
	grep -h -A 5 'ERROR\|SUMMARY' "$work"/fuzz-*.log || true
done
exit $status
