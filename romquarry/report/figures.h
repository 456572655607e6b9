// How much of the base ROM a run's sources still take, and where: the
// figures of a run, written as a text report, as JSON, and as an SVG map.
#ifndef ROMQUARRY_REPORT_FIGURES_H
#define ROMQUARRY_REPORT_FIGURES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "romquarry/output/outputs.h"
#include "romquarry/scan/scan_span.h"

// One base-ROM span as a directive took it, each time the directive was
// executed; `file` and `source` index ReportInput::names.
typedef ScanSpan ReportSpan;

struct ReportInput {
	const char* romPath;
	uint64_t romSize;
	const std::vector<std::string>* names;
	const std::vector<ReportSpan>* spans;
	uint64_t records; // of the patch
};

// A share of the ROM in hundredths of a percent.
typedef uint64_t Hundredths;

// What a set of spans takes: each byte once, each source line once.
struct ReportTally {
	uint64_t bytes;
	Hundredths percent;
	uint64_t directives;
};

// A source (with everything it includes) or a top-level folder of sources.
struct ReportGroup {
	std::string path;
	ReportTally tally;
	std::vector<uint32_t> spans; // its spans' indices in ReportInput::spans, ascending
};

// The largest span of one source line.
struct ReportLine {
	uint32_t file;
	int32_t line;
	uint64_t offset;
	uint64_t size;
};

static const size_t REPORT_LARGEST = 20;

struct ReportFigures {
	ReportTally taken;
	std::vector<ReportGroup> folders; // largest first, ties by path
	std::vector<ReportGroup> sources; // largest first, ties by path
	std::vector<ReportLine> largest;  // at most REPORT_LARGEST, largest first
};

// A stretch of the ROM from `start` up to `end`, one past its last byte.
struct ByteRange {
	uint64_t start;
	uint64_t end;
};

// The bytes that the spans with the indices `which` take, as ascending,
// disjoint, non-touching ranges.
std::vector<ByteRange> takenRanges(const std::vector<ReportSpan>& spans, const std::vector<uint32_t>& which);

// The indices of all the spans, ascending.
std::vector<uint32_t> everySpan(const std::vector<ReportSpan>& spans);

// `bytes` of `total` in hundredths of a percent, rounded half away from
// zero; 0 when `total` is 0.
Hundredths shareOf(uint64_t bytes, uint64_t total);

// "12.34": the share as a decimal number with two decimals.
std::string formatShare(Hundredths share);

// The folder a source counts under: its path's first component ("." for a
// path without a directory, "/" for an absolute one).
std::string topFolder(const std::string& path);

// One level down from topFolder: a source's first two directories
// ("data/maps" for data/maps/a.s), or its folder where it stands in that
// folder itself ("data" for data/a.s).
std::string subFolder(const std::string& path);

// The spans grouped by what `keyOf` gives for the path of their source,
// largest first, ties by key.
std::vector<ReportGroup> groupSources(const ReportInput& input, std::string (*keyOf)(const std::string&));

// The figures of `input`, worked out once for every form. Input they cannot
// be worked out from (more spans than 32 bits count, or a span that names a
// file `names` does not hold) is a fault of the program and ends the run,
// giving up `outputs` first where they are given.
ReportFigures reportFigures(const ReportInput& input, RunOutputs* outputs = nullptr);

// Writes all of `text` to `out`; false when that fails.
bool putText(const std::string& text, FILE* out);

#endif
