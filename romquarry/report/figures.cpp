/*
 * Works out the numbers of a report: the ROM bytes taken, the directives that take them, the same
 * by source and by folder, and the largest lines. reportFigures checks the span count and the file
 * indices first, because the steps after it index the names unchecked. Spans are then passed about
 * as lists of 32-bit indices. Each tally merges the ranges of its own list, so bytes that two
 * groups share count in both, and the groups can add up to more than the total.
 */
#include "romquarry/report/figures.h"

#include <algorithm>
#include <map>
#include <utility>

#include "common/fail.h"
#include "romquarry/messages/messages.h"

// Wide enough for a 64-bit count times 20000.
__extension__ typedef unsigned __int128 WideCount;

std::vector<ByteRange> takenRanges(const std::vector<ReportSpan>& spans, const std::vector<uint32_t>& which)
{
	std::vector<ByteRange> ranges;
	ranges.reserve(which.size());
	for (uint32_t i : which) {
		const ReportSpan& span = spans[i];
		if (span.size == 0)
			continue;
		// An end past 64 bits is held at the maximum; a wrapped one would lie before its start.
		uint64_t end = span.size > UINT64_MAX - span.offset ? UINT64_MAX : span.offset + span.size;
		ranges.push_back(ByteRange{span.offset, end});
	}
	std::sort(ranges.begin(), ranges.end(),
	          [](const ByteRange& a, const ByteRange& b) { return a.start < b.start; });
	size_t kept = 0;
	// Merges in place: the ranges kept never get ahead of the one being read. Touching ranges join
	// too, so 0-16, 8-32 and 32-40 become 0-40.
	for (const ByteRange& range : ranges) {
		if (kept > 0 && range.start <= ranges[kept - 1].end)
			ranges[kept - 1].end = std::max(ranges[kept - 1].end, range.end);
		else
			ranges[kept++] = range;
	}
	ranges.resize(kept);
	return ranges;
}

std::vector<uint32_t> everySpan(const std::vector<ReportSpan>& spans)
{
	std::vector<uint32_t> all(spans.size());
	// Needs a count that fits 32 bits, which reportFigures checks beforehand; past that the index
	// would wrap and the loop never end.
	for (uint32_t i = 0; i < all.size(); i++)
		all[i] = i;
	return all;
}

Hundredths shareOf(uint64_t bytes, uint64_t total)
{
	if (total == 0)
		return 0;
	// bytes * 10000 / total, plus one half, rounded down.
	WideCount twice = WideCount(bytes) * 20000 + total;
	// 2 bytes of 3 give 40003 / 6 = 6667, shown as 66.67.
	return Hundredths(twice / (WideCount(total) * 2));
}

std::string formatShare(Hundredths share)
{
	char text[32];
	snprintf(text, sizeof text, "%llu.%02llu", (unsigned long long)(share / 100), (unsigned long long)(share % 100));
	return text;
}

// Where a path's first component starts, past any "./".
static size_t pathStart(const std::string& path)
{
	size_t start = 0;
	while (path.compare(start, 2, "./") == 0)
		start += 2;
	return start;
}

std::string topFolder(const std::string& path)
{
	size_t start = pathStart(path);
	if (start < path.size() && path[start] == '/')
		return "/";
	// "./src/gfx/a.bin" gives "src", and "a.s", which has no folder, gives ".".
	size_t slash = path.find('/', start);
	if (slash == std::string::npos)
		return ".";
	return path.substr(start, slash - start);
}

static ReportTally tally(const std::vector<ReportSpan>& spans, const std::vector<uint32_t>& which, uint64_t romSize)
{
	uint64_t bytes = 0;
	for (const ByteRange& range : takenRanges(spans, which))
		bytes += range.end - range.start;
	// A directive is a distinct pair of file and line, so several spans from one line count once.
	// The sort brings equal pairs together, which unique needs.
	std::vector<std::pair<uint32_t, int32_t>> lines;
	lines.reserve(which.size());
	for (uint32_t i : which)
		lines.emplace_back(spans[i].file, spans[i].line);
	std::sort(lines.begin(), lines.end());
	uint64_t directives = uint64_t(std::unique(lines.begin(), lines.end()) - lines.begin());
	return ReportTally{bytes, shareOf(bytes, romSize), directives};
}

static bool largerGroup(const ReportGroup& a, const ReportGroup& b)
{
	if (a.tally.bytes != b.tally.bytes)
		return a.tally.bytes > b.tally.bytes;
	// Equal sizes fall back to the path, so that the order does not hang on the sort.
	return a.path < b.path;
}

// Groups the spans by the key that their source has, a key being an index
// into `pathOfKey`.
static std::vector<ReportGroup> groupSpans(const ReportInput& input, const std::vector<uint32_t>& keyOfSource,
                                           const std::vector<std::string>& pathOfKey)
{
	const std::vector<ReportSpan>& spans = *input.spans;
	// Only keys that own a span get an entry, so a source or folder that takes nothing has no
	// group.
	std::map<uint32_t, std::vector<uint32_t>> members;
	for (uint32_t i = 0; i < spans.size(); i++)
		members[keyOfSource[spans[i].source]].push_back(i);
	std::vector<ReportGroup> groups;
	// Braces evaluate from left to right, so the tally reads the indices before they are moved
	// into the group.
	for (auto& entry : members)
		groups.push_back(ReportGroup{pathOfKey[entry.first], tally(spans, entry.second, input.romSize),
		                             std::move(entry.second)});
	std::sort(groups.begin(), groups.end(), largerGroup);
	return groups;
}

// The key of each source by `keyOf`, as an index into the sorted keys.
static void keySources(const std::vector<std::string>& names, std::string (*keyOf)(const std::string&),
                       std::vector<uint32_t>& keyOfSource, std::vector<std::string>& keys)
{
	std::vector<std::string> keyOfName(names.size());
	for (uint32_t i = 0; i < names.size(); i++)
		keyOfName[i] = keyOf(names[i]);
	keys = keyOfName;
	std::sort(keys.begin(), keys.end());
	keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
	keyOfSource.resize(names.size());
	// Each key is in the sorted list, so the search finds its exact place.
	for (uint32_t i = 0; i < names.size(); i++)
		keyOfSource[i] = uint32_t(std::lower_bound(keys.begin(), keys.end(), keyOfName[i]) - keys.begin());
}

std::vector<ReportGroup> groupSources(const ReportInput& input, std::string (*keyOf)(const std::string&))
{
	std::vector<uint32_t> keyOfSource;
	std::vector<std::string> keys;
	keySources(*input.names, keyOf, keyOfSource, keys);
	return groupSpans(input, keyOfSource, keys);
}

std::string subFolder(const std::string& path)
{
	size_t start = pathStart(path);
	size_t first = path.find('/', start);
	// An absolute path, one without a directory, or one with a single one.
	if (first == start || first == std::string::npos || path.find('/', first + 1) == std::string::npos)
		return topFolder(path);
	// Keeps the first two folders: "./src/gfx/a/b.bin" gives "src/gfx", while "src/a.s" has gone
	// to topFolder above and gives "src".
	return path.substr(start, path.find('/', first + 1) - start);
}

static std::vector<ReportLine> largestLines(const ReportInput& input)
{
	const std::vector<std::string>& names = *input.names;
	std::map<std::pair<uint32_t, int32_t>, ReportLine> best;
	for (const ReportSpan& span : *input.spans) {
		// The first span of a line makes its entry; emplace leaves an existing one alone, and the
		// test below replaces it only by a larger span, or an equal one at a lower offset.
		auto found = best.emplace(std::make_pair(span.file, span.line),
		                          ReportLine{span.file, span.line, span.offset, span.size});
		ReportLine& line = found.first->second;
		if (span.size > line.size || (span.size == line.size && span.offset < line.offset)) {
			line.offset = span.offset;
			line.size = span.size;
		}
	}
	std::vector<ReportLine> lines;
	for (const auto& entry : best)
		lines.push_back(entry.second);
	std::sort(lines.begin(), lines.end(), [&names](const ReportLine& a, const ReportLine& b) {
		if (a.size != b.size)
			return a.size > b.size;
		// Different indices may carry the same name; those go on to be ordered by line and offset.
		if (a.file != b.file && names[a.file] != names[b.file])
			return names[a.file] < names[b.file];
		if (a.line != b.line)
			return a.line < b.line;
		return a.offset < b.offset;
	});
	if (lines.size() > REPORT_LARGEST)
		lines.resize(REPORT_LARGEST);
	return lines;
}

// Ends the run, as the program's fault, after giving up `outputs` where given.
[[noreturn]] static void failFigures(RunOutputs* outputs, const char* format, ...) ROMTOOLS_PRINTF(2, 3);

static void failFigures(RunOutputs* outputs, const char* format, ...)
{
	// The outputs are given up first, as nothing after failWith runs.
	if (outputs)
		abandonOutputs(*outputs);
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

ReportFigures reportFigures(const ReportInput& input, RunOutputs* outputs)
{
	const std::vector<std::string>& names = *input.names;
	const std::vector<ReportSpan>& spans = *input.spans;
	// Spans are counted, and files named, in 32 bits.
	if (spans.size() > UINT32_MAX)
		failFigures(outputs, MSG_REPORT_SPAN_COUNT, spans.size());
	for (const ReportSpan& span : spans) {
		if (span.file >= names.size() || span.source >= names.size())
			failFigures(outputs, MSG_REPORT_FILE_INDEX, unsigned(std::max(span.file, span.source)), names.size());
	}
	// A source is a group of its own; folders are keyed by their path.
	std::vector<uint32_t> self(names.size());
	// With each index as its own key, the names themselves serve as the path table of groupSpans.
	// Equal names stay separate groups here, whereas equal folder keys are merged.
	for (uint32_t i = 0; i < names.size(); i++)
		self[i] = i;

	ReportFigures figures;
	figures.taken = tally(spans, everySpan(spans), input.romSize);
	figures.sources = groupSpans(input, self, names);
	figures.folders = groupSources(input, topFolder);
	figures.largest = largestLines(input);
	return figures;
}

bool putText(const std::string& text, FILE* out)
{
	// True means that stdio took all the bytes; buffered ones can still fail at a later flush or
	// close.
	return fwrite(text.data(), 1, text.size(), out) == text.size();
}
