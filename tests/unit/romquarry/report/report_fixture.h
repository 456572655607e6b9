// A small run whose every figure of the report and the map was worked out
// by hand (see report_test.cpp and map_test.cpp): overlapping spans,
// spans in three folders, an include read under two sources, a span that
// crosses from one cell of the map into the next, a line executed twice.
#ifndef TESTS_REPORT_FIXTURE_H
#define TESTS_REPORT_FIXTURE_H

#include <string>
#include <vector>

#include "romquarry/report/figures.h"

inline const uint64_t ROM_SIZE = 0x10000; // sixteen cells of the map

inline const std::vector<std::string> NAMES = {
	"ld_script.txt",    "baserom.gba", "data/maps.s",      "data/text.s", "sound/songs/mus.s",
	"graphics/title.s", "data/shared.inc", "sound/songs/se.s"};

// offset, size, file, line, source
inline const std::vector<ReportSpan> SPANS = {
	{0x0000, 0x1000, 2, 3, 2}, // data/maps.s
	{0x0800, 0x1000, 2, 4, 2}, // overlaps the one above and crosses into the second cell
	{0x4000, 0x0100, 6, 1, 2}, // data/shared.inc, under data/maps.s
	{0x4000, 0x0100, 6, 1, 4}, // the same include under sound/songs/mus.s
	{0x4100, 0x0200, 4, 7, 4}, // touches the one above
	{0x8000, 0x2000, 5, 2, 5}, // graphics/title.s
	{0x8000, 0x2000, 5, 2, 5}, // the same line again, as a .rept repeats it
	{0x9000, 0x0800, 3, 5, 3}, // data/text.s, inside graphics' span
	{0xF000, 0x0123, 3, 9, 3}, // in the last cell
	{0xC000, 0x0300, 7, 1, 7}, // sound/songs/se.s: as many bytes as sound/songs/mus.s
};

inline ReportInput fixture()
{
	return ReportInput{"baserom.gba", ROM_SIZE, &NAMES, &SPANS, 6};
}

#endif
