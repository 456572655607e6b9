// The report, JSON report and map of the hand-worked run: overlapping
// spans, spans in three folders, an include read under two sources, a span
// that crosses from one cell of the map into the next, a span taken twice.
// The unit tests give that run to the writers as figures
// (unit/romquarry/report/report_fixture.h); the program tests have romquarry
// read it from real sources (programs/report_cli_test.cpp). The two agree in
// every figure but these: how many patch records the run makes, where its
// largest spans stand, and so which cells its first spans fill.
#ifndef TESTS_SUPPORT_HAND_REPORT_H
#define TESTS_SUPPORT_HAND_REPORT_H

#include <string>

// `largest`: the lines of the largest spans, after the table's header.
inline std::string handReportText(int records, const std::string& largest)
{
	return "Base ROM       baserom.gba, 65536 bytes\n"
	       "Still taken    16163 bytes, 24.66% of the ROM\n"
	       "Directives     8\n"
	       "Patch records  " + std::to_string(records) + "\n"
	       "\n"
	       "Bytes   Share  Directives  Folder\n"
	       " 8739  13.33%           5  data\n"
	       " 8192  12.50%           1  graphics\n"
	       " 1536   2.34%           3  sound\n"
	       "\n"
	       "Bytes   Share  Directives  Source\n"
	       " 8192  12.50%           1  graphics/title.s\n"
	       " 6400   9.77%           3  data/maps.s\n"
	       " 2339   3.57%           2  data/text.s\n"
	       "  768   1.17%           2  sound/songs/mus.s\n"
	       "  768   1.17%           1  sound/songs/se.s\n"
	       "\n"
	       "  Offset  Bytes  Largest spans\n" + largest;
}

// `largest`: the entries of the "largest" array.
inline std::string handReportJson(int records, const std::string& largest)
{
	return "{\n"
	       "  \"rom\": {\"path\": \"baserom.gba\", \"size\": 65536},\n"
	       "  \"taken\": {\"bytes\": 16163, \"percent\": 24.66, \"directives\": 8, \"records\": " +
	       std::to_string(records) + "},\n"
	       "  \"folders\": [\n"
	       "    {\"path\": \"data\", \"bytes\": 8739, \"percent\": 13.33, \"directives\": 5},\n"
	       "    {\"path\": \"graphics\", \"bytes\": 8192, \"percent\": 12.50, \"directives\": 1},\n"
	       "    {\"path\": \"sound\", \"bytes\": 1536, \"percent\": 2.34, \"directives\": 3}\n"
	       "  ],\n"
	       "  \"sources\": [\n"
	       "    {\"path\": \"graphics/title.s\", \"bytes\": 8192, \"percent\": 12.50, \"directives\": 1},\n"
	       "    {\"path\": \"data/maps.s\", \"bytes\": 6400, \"percent\": 9.77, \"directives\": 3},\n"
	       "    {\"path\": \"data/text.s\", \"bytes\": 2339, \"percent\": 3.57, \"directives\": 2},\n"
	       "    {\"path\": \"sound/songs/mus.s\", \"bytes\": 768, \"percent\": 1.17, \"directives\": 2},\n"
	       "    {\"path\": \"sound/songs/se.s\", \"bytes\": 768, \"percent\": 1.17, \"directives\": 1}\n"
	       "  ],\n"
	       "  \"largest\": [\n" +
	       largest +
	       "  ]\n"
	       "}\n";
}

// The map as tests/support/report_check.py reads it: the title, each taken
// cell (`firstCells`, those of data/maps.s's two spans, then the rest), the
// legend. A cell's shade is its folder's colour mixed with white: a quarter
// of the colour plus three quarters times the share of the cell taken.
inline std::string handMap(const std::string& firstCells)
{
	return "title: baserom.gba: 24.66% still from the base ROM (16163 of 65536 bytes)\n" + firstCells +
	       "188 64 #f4bebf 0x08004000-0x08004FFF (offset 0x004000-0x004FFF): 768 of 4096 bytes"
	       " | sound/songs/mus.s | data/maps.s\n"
	       "236 64 #f28e2b 0x08008000-0x08008FFF (offset 0x008000-0x008FFF): 4096 of 4096 bytes | graphics/title.s\n"
	       "248 64 #f28e2b 0x08009000-0x08009FFF (offset 0x009000-0x009FFF): 4096 of 4096 bytes"
	       " | graphics/title.s | data/text.s\n"
	       "284 64 #f4bebf 0x0800C000-0x0800CFFF (offset 0x00C000-0x00CFFF): 768 of 4096 bytes | sound/songs/se.s\n"
	       "320 64 #cad7e5 0x0800F000-0x0800FFFF (offset 0x00F000-0x00FFFF): 291 of 4096 bytes | data/text.s\n"
	       "legend: #4e79a7 data: 8739 bytes, 13.33%, 5 directives\n"
	       "legend: #f28e2b graphics: 8192 bytes, 12.50%, 1 directive\n"
	       "legend: #e15759 sound: 1536 bytes, 2.34%, 3 directives\n"
	       "legend: #ececec not from the base ROM\n";
}

#endif
