# What fuzz/run.sh and fuzz/campaign.sh share; sourced with $root and
# $build set. Builds the targets and lays out the corpus in $corpus: the
# seeds from the test fixtures and the stored corpus of fuzz/corpus/.
TARGETS="apply source_scan linker_script gas"
corpus="$build/corpus"

prepare_corpus() {
	CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -DROMTOOLS_FUZZ=ON -DBUILD_TESTING=OFF \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build "$build" -j 4 --target fuzz_apply fuzz_source_scan fuzz_linker_script fuzz_gas corpus_tool >/dev/null
	rm -rf "$corpus"
	sh "$root/fuzz/seeds.sh" "$corpus"
	for target in $TARGETS; do
		if [ -f "$root/fuzz/corpus/$target.hex" ]; then
			"$build/fuzz/corpus_tool" unpack "$root/fuzz/corpus/$target.hex" "$corpus/$target"
		fi
	done
	mkdir -p "$build/artifacts"
}
