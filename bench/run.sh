#!/bin/sh
# Benchmarks romquarry against cat of its inputs (and its --gas reading
# against cat and the plain reading), and romsplice against the
# work it cannot avoid (reading the patch and copying the image over an
# existing copy), at a tenth, once and ten times the reference work; each
# pair runs side by side, alternating. Then times the plain Makefile's
# build of a fresh copy of the tree in a project's tools/romtools/ with
# hyperfine. Prints a table of medians.
# Usage: bench/run.sh [RUNS [JOBS]]    (default 7 runs per figure; make -j16)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
jobs=${2:-16}
build="$root/build-bench"
work="${TMPDIR:-/tmp}/romtools-bench"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 4 --target romquarry romsplice bench_make_project bench_make_scripts bench_make_patch bench_measure >/dev/null
measure="$build/bench/bench_measure $runs"
rm -rf "$work"
mkdir -p "$work"

row() { # name ms_tool ms_base kib limit_kib
	awk -v n="$1" -v t="$2" -v b="$3" -v k="$4" -v l="$5" \
		'BEGIN { printf "| %-34s | %8.1f | %8.1f | %5.2f | %8d | %8d |\n", n, t, b, t / b, k, l }'
}

echo "| run | tool ms | base ms | ratio | peak KiB | limit KiB |"
echo "|---|---:|---:|---:|---:|---:|"

# romquarry: 2,000 sources and 200,000 directives, scaled; base ROM 16 MiB.
for scale in 200:20000 2000:200000 20000:2000000; do
	sources=${scale%:*}
	directives=${scale#*:}
	dir="$work/project-$sources"
	"$build/bench/bench_make_project" "$dir" "$sources" "$directives"
	(cd "$dir" && find . -type f > ../files-$sources)
	set -- $($measure "$dir" "$build/romquarry/romquarry" -- xargs -a "../files-$sources" cat)
	limit=$((8192 + directives * 16 / 1024))
	row "romquarry, $sources sources, $directives directives vs cat" "$1" "$3" "$2" "$limit"
	if [ "$sources" = 2000 ]; then
		# The assembler's reading of the same project, against cat and
		# against the plain reading.
		set -- $($measure "$dir" "$build/romquarry/romquarry" --gas -- xargs -a "../files-$sources" cat)
		row "romquarry --gas, $sources sources vs cat" "$1" "$3" "$2" "$limit"
		set -- $($measure "$dir" "$build/romquarry/romquarry" --gas -- "$build/romquarry/romquarry")
		row "romquarry --gas, $sources sources vs plain" "$1" "$3" "$2" "$limit"
	fi
	rm -rf "$dir"
done

# romquarry --gas on a project of event scripts: 890 maps' scripts and
# events (1,798 files, 12.5 MB of text, a 1 MiB base ROM), 226,000 macro
# calls that emit data with a few base-ROM directives among them. Its
# memory is its 58,000 labels and 7,000 symbols: no target, 16 MiB at most.
dir="$work/scripts"
"$build/bench/bench_make_scripts" "$dir" 890
(cd "$dir" && find . -type f > ../files-scripts)
set -- $($measure "$dir" "$build/romquarry/romquarry" --gas -- xargs -a ../files-scripts cat)
row "romquarry --gas, event scripts vs cat" "$1" "$3" "$2" 16384
rm -rf "$dir"

# romquarry: one directive with 1,000,000 blanks after "baserom.gba", (a
# hostile source); the reading takes time in proportion to the line.
dir="$work/blanks"
mkdir -p "$dir/data"
head -c 65536 /dev/zero > "$dir/baserom.gba"
printf '\tdata/b.o(.rodata);\n' > "$dir/ld_script.txt"
awk 'BEGIN { printf ".incbin \"baserom.gba\","; for (i = 0; i < 1000000; i++) printf " "; print "x, 0x10, 4" }' \
	> "$dir/data/b.s"
set -- $($measure "$dir" "$build/romquarry/romquarry" -- cat ld_script.txt baserom.gba data/b.s)
row "romquarry, 1,000,000 blanks in a line vs cat" "$1" "$3" "$2" 8192
rm -rf "$dir"

# romquarry --gas: one source of 200 MB, a directive and then comments, read
# from the file and through a pipe; the reading holds a window of it.
dir="$work/comments"
mkdir -p "$dir"
head -c 65536 /dev/zero > "$dir/baserom.gba"
awk 'BEGIN { print ".incbin \"baserom.gba\", 0x10, 4"; line = "@ a comment"
	while (length(line) < 99) line = line " a comment"
	for (i = 0; i < 2000000; i++) print substr(line, 1, 99) }' > "$dir/c.s"
set -- $($measure "$dir" "$build/romquarry/romquarry" --gas c.s -- cat baserom.gba c.s)
row "romquarry --gas, 200 MB source vs cat" "$1" "$3" "$2" 8192
set -- $($measure "$dir" sh -c "cat c.s | $build/romquarry/romquarry --gas -" -- sh -c 'cat c.s | cat')
row "romquarry --gas -, 200 MB source vs cat" "$1" "$3" "$2" 8192
# The same through --preprocess: its command's output is read as it comes.
set -- $($measure "$dir" "$build/romquarry/romquarry" --gas --preprocess cat c.s -- sh -c 'cat c.s | cat')
row "romquarry --gas --preprocess cat, 200 MB source vs cat" "$1" "$3" "$2" 8192
rm -rf "$dir"

# romquarry --gas: a chain of symbols, each set to the one before plus one,
# on a symbol defined after it, 30,000 and 300,000 long: each link is worked
# out once, so ten times the chain takes ten times the time.
dir="$work/chain"
mkdir -p "$dir"
head -c 65536 /dev/zero > "$dir/baserom.gba"
for links in 30000 300000; do
	printf 'n = NOPE\n.rept %d\nn = n + 1\n.endr\nNOPE = 0x10 - %d\n.incbin "baserom.gba", n, 4\n' \
		"$links" "$links" > "$dir/c.s"
	set -- $($measure "$dir" "$build/romquarry/romquarry" --gas c.s -- cat baserom.gba c.s)
	row "romquarry --gas, a chain of $links symbols vs cat" "$1" "$3" "$2" $((8192 + links * 600 / 1024))
done
rm -rf "$dir"

# romquarry --gas --preprocess: 200 sources read through a sed script and
# cpp, as a project's rule runs them, against the same commands run alone on
# every source at once (as many at a time as there are processors).
dir="$work/preprocess"
mkdir -p "$dir/data"
head -c 65536 /dev/zero > "$dir/baserom.gba"
printf 's/^\\.incrom /.incbin "baserom.gba", /\n' > "$dir/pre.sed"
printf '#define TABLE(n) (0x100 + (n) * 4)\n' > "$dir/data/common.inc"
for i in $(seq 0 199); do
	awk -v i="$i" 'BEGIN { print "#include \"data/common.inc\""; print "#define AT TABLE(" i % 100 ")"
		for (j = 0; j < 3000; j++) print "#if " j % 3 "\n\t.byte " j % 256 ", AT & 0xff @ data\n#endif"
		print ".incrom AT, 4" }' > "$dir/data/s$i.s"
done
(cd "$dir" && ls data/s*.s > ../preprocess-sources)
command="sed -f pre.sed {} | cpp -"
set -- $($measure "$dir" sh -c "xargs -a ../preprocess-sources $build/romquarry/romquarry --gas --preprocess '$command'" \
	-- sh -c "xargs -a ../preprocess-sources -P $(nproc) -I{} sh -c '$command'")
row "romquarry --gas --preprocess, 200 sources vs the commands alone" "$1" "$3" "$2" 8192
rm -rf "$dir"

# romsplice: a 16 MiB patch of 4,000 records on a 32 MiB image, scaled by image size.
for size in 3355443 33554432 335544320; do
	dir="$work/image-$size"
	mkdir -p "$dir"
	"$build/bench/bench_make_patch" "$dir/rom.gba" "$size" "$dir/patch.ips" 4000
	set -- $($measure "$dir" "$build/romsplice/romsplice" rom.gba patch.ips out.gba -- \
		sh -c 'cat patch.ips >/dev/null && cp rom.gba copy.gba')
	limit=$(($(wc -c <"$dir/patch.ips") / 1024 + 4096))
	row "romsplice, $((size / 1048576)) MiB image vs cat+cp" "$1" "$3" "$2" "$limit"
	# Where the kernel cannot copy (OUT a device, as a pipe or another file
	# system would be): streamed a window at a time.
	set -- $($measure "$dir" "$build/romsplice/romsplice" rom.gba patch.ips /dev/null -- \
		sh -c 'cat patch.ips >/dev/null && cat rom.gba')
	row "romsplice, $((size / 1048576)) MiB image, streamed, vs cat" "$1" "$3" "$2" "$limit"
	rm -rf "$dir"
done

# The plain Makefile: make -jJOBS with its default flags in a fresh copy of
# the tree where a project keeps its tools, as a fresh clone builds it.
if command -v hyperfine >/dev/null; then
	tools="$work/project/tools/romtools"
	hyperfine --style none --runs "$runs" --warmup 1 --export-csv "$work/make.csv" \
		--prepare "rm -rf '$tools' && mkdir -p '$tools' && cp -R '$root/Makefile' '$root/ips' '$root/common' '$root/romquarry' '$root/romsplice' '$tools' && rm -f '$tools/romquarry/romquarry' '$tools/romsplice/romsplice'" \
		"make -s -j$jobs -C '$tools'" >/dev/null
	awk -F, -v n="make -j$jobs, fresh copy in tools/romtools/" \
		'NR == 2 { printf "| %-34s | %8.1f |        - |     - |        - |        - |\n", n, $4 * 1000 }' "$work/make.csv"
else
	echo "hyperfine is not installed: the make build is not timed" >&2
fi
rm -rf "$work"
