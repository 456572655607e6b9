// The ROM map as SVG: a title with the share still taken, the cells in rows
// with their addresses along the side, and a legend of what the colours
// stand for (folders, subfolders or sources: see map_key.h). Every
// piece of text is bounded, so that even a map of MAP_MAX_CELLS cells, each
// named by many sources with long names, stays within 1 MiB.
#include "romquarry/report/map.h"

#include <algorithm>

#include "common/fail.h"
#include "romquarry/messages/formatted.h"
#include "romquarry/report/escape.h"
#include "romquarry/report/map_cells.h"
#include "romquarry/report/map_key.h"
#include "romquarry/scan/number.h"

// What every number of the picture is printed as.
typedef unsigned long long Number;

static const Number GBA_ROM_ADDRESS = 0x08000000;
static const Number COLUMNS = 64;
static const Number PITCH = 12; // pixels from one cell to the next
static const Number CELL = 11;  // pixels a cell is wide and high
static const Number LEFT = 140; // where the cells begin, after the addresses
static const Number TOP = 64;   // where the cells begin, below the title
static const Number LEGEND_LINE = 16;
static const Number WIDTH = LEFT + COLUMNS * PITCH + 16;

// Bytes of escaped text for the ROM's name, a folder's in the legend, and
// a tooltip before its last line, the count of the sources left out.
static const size_t ROM_NAME_LIMIT = 80;
static const size_t FOLDER_NAME_LIMIT = 60;
static const size_t TOOLTIP_LIMIT = 136;
// Room that a tooltip keeps for one name, whatever its first line takes.
static const size_t TOOLTIP_NAME_LEAST = 16;

// The first groups of the key get a colour of their own, the others share OTHER.
static const char* const PALETTE[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
                                      "#edc948", "#b07aa1", "#ff9da7", "#9c755f"};
static const size_t PALETTE_SIZE = sizeof PALETTE / sizeof PALETTE[0];
static const char OTHER[] = "#8c8c8c";
static const char EMPTY[] = "#ececec";

static const char* groupColour(uint32_t group)
{
	return group < PALETTE_SIZE ? PALETTE[group] : OTHER;
}

// `colour` mixed with white: a quarter of it for a cell barely taken, all of
// it for a cell taken whole.
static std::string shade(const char* colour, uint64_t taken, uint64_t cellBytes)
{
	Number strength = 64 + 192 * taken / cellBytes;
	uint64_t rgb;
	bool overflow;
	readDigits(colour + 1, nullptr, 16, rgb, overflow); // "#RRGGBB"
	Number channels[3];
	for (int k = 0; k < 3; k++) {
		Number c = rgb >> (16 - 8 * k) & 0xFF;
		channels[k] = 255 - (255 - c) * strength / 256;
	}
	return formatted("#%02llx%02llx%02llx", channels[0], channels[1], channels[2]);
}

static void appendTitle(std::string& svg, const ReportInput& input, const ReportTally& taken, uint64_t cellSize,
                        MapKeyLevel level)
{
	std::string colouredBy = level == MAP_BY_SOURCE ? "the source that takes"
	                                                : std::string("the ") + mapKeyName(level, false) +
	                                                      " whose sources take";
	svg += "<text id=\"title\" x=\"8\" y=\"24\" font-size=\"16\">" + xmlText(input.romPath, ROM_NAME_LIMIT) + ": " +
	       formatShare(taken.percent) + "% still from the base ROM (" + std::to_string(taken.bytes) + " of " +
	       std::to_string(input.romSize) + " bytes)</text>\n";
	std::string cell = cellSize % 1024 == 0 ? std::to_string(cellSize / 1024) + " KiB" : std::to_string(cellSize) + " bytes";
	svg += "<text x=\"8\" y=\"42\" font-size=\"11\">One cell: " + cell + "; " + std::to_string(COLUMNS) +
	       " cells a row. Coloured by " + colouredBy + " most of the cell, darker the more is taken.</text>\n";
	svg += formatted("<text x=\"8\" y=\"%llu\" font-size=\"10\">address</text>"
	              "<text x=\"80\" y=\"%llu\" font-size=\"10\">offset</text>\n",
	              TOP - 6, TOP - 6);
}

// The rows' addresses and, under the cells, a grid of plain cells.
static void appendGrid(std::string& svg, Number cellCount, Number cellSize)
{
	svg += formatted("<defs><pattern id=\"plain\" width=\"%llu\" height=\"%llu\" patternUnits=\"userSpaceOnUse\">"
	              "<rect width=\"%llu\" height=\"%llu\" fill=\"",
	              PITCH, PITCH, CELL, CELL) +
	       EMPTY + "\"/></pattern></defs>\n";
	Number fullRows = cellCount / COLUMNS, rest = cellCount % COLUMNS;
	if (fullRows > 0)
		svg += formatted("<rect x=\"%llu\" y=\"%llu\" width=\"%llu\" height=\"%llu\" fill=\"url(#plain)\"/>\n", LEFT,
		              TOP, COLUMNS * PITCH, fullRows * PITCH);
	if (rest > 0)
		svg += formatted("<rect x=\"%llu\" y=\"%llu\" width=\"%llu\" height=\"%llu\" fill=\"url(#plain)\"/>\n", LEFT,
		              TOP + fullRows * PITCH, rest * PITCH, PITCH);
	svg += "<g font-family=\"monospace\" font-size=\"9\">\n";
	for (Number row = 0; row * COLUMNS < cellCount; row++) {
		Number offset = row * COLUMNS * cellSize;
		Number y = TOP + row * PITCH + 9;
		svg += formatted("<text x=\"8\" y=\"%llu\">0x%08llX</text><text x=\"80\" y=\"%llu\">0x%06llX</text>\n", y,
		              GBA_ROM_ADDRESS + offset, y, offset);
	}
	svg += "</g>\n";
}

// The cell's range and how much is taken, then the sources that take most
// of it: the first always (shortened if need be), the others while they fit.
static std::string tooltip(const ReportFigures& figures, const MapCell& cell, Number start, Number bytes)
{
	Number last = start + bytes - 1;
	std::string text = formatted("0x%08llX-0x%08llX (offset 0x%06llX-0x%06llX)", GBA_ROM_ADDRESS + start,
	                          GBA_ROM_ADDRESS + last, start, last) +
	                   formatted(": %llu of %llu bytes", Number(cell.taken), bytes);
	size_t room = std::max(TOOLTIP_LIMIT - std::min(TOOLTIP_LIMIT, text.size()), TOOLTIP_NAME_LEAST);
	Number listed = 0;
	while (listed < std::min<Number>(cell.sourceCount, MAP_CELL_SOURCES)) {
		const std::string& path = figures.sources[cell.sources[listed]].path;
		std::string name = xmlText(path, listed == 0 ? room - 1 : room);
		if (name.size() + 1 > room)
			break;
		text += "\n" + name;
		room -= name.size() + 1;
		listed++;
	}
	if (listed < cell.sourceCount)
		text += formatted("\nand %llu more", cell.sourceCount - listed);
	return text;
}

static void appendCells(std::string& svg, const ReportInput& input, const ReportFigures& figures,
                        const std::vector<MapCell>& cells, uint64_t cellSize)
{
	svg += "<g id=\"cells\">\n";
	for (Number i = 0; i < cells.size(); i++) {
		const MapCell& cell = cells[i];
		if (cell.taken == 0)
			continue;
		Number start = i * cellSize;
		Number bytes = std::min<Number>(cellSize, input.romSize - start);
		svg += formatted("<rect x=\"%llu\" y=\"%llu\" width=\"%llu\" height=\"%llu\" fill=\"",
		              LEFT + i % COLUMNS * PITCH, TOP + i / COLUMNS * PITCH, CELL, CELL) +
		       shade(groupColour(cell.colour), cell.taken, bytes) + "\"><title>" +
		       tooltip(figures, cell, start, bytes) + "</title></rect>\n";
	}
	svg += "</g>\n";
}

static void appendLegendEntry(std::string& svg, Number& y, const char* colour, const std::string& text)
{
	svg += formatted("<rect x=\"8\" y=\"%llu\" width=\"%llu\" height=\"%llu\" fill=\"", y, CELL, CELL) + colour +
	       formatted("\"/><text x=\"%llu\" y=\"%llu\" font-size=\"11\">", 8 + CELL + 6, y + 9) + text + "</text>\n";
	y += LEGEND_LINE;
}

static std::string legendFigures(const ReportTally& tally)
{
	return std::to_string(tally.bytes) + " bytes, " + formatShare(tally.percent) + "%";
}

// The groups of the key with their colours and figures, as the report
// gives them; returns where the legend ends.
static Number appendLegend(std::string& svg, const ReportInput& input, const MapKey& key, Number y)
{
	const std::vector<ReportGroup>& groups = key.groups;
	svg += "<g id=\"legend\">\n";
	for (uint32_t f = 0; f < groups.size() && f < PALETTE_SIZE; f++)
		appendLegendEntry(svg, y, PALETTE[f],
		                  xmlText(groups[f].path, FOLDER_NAME_LIMIT) + ": " + legendFigures(groups[f].tally) +
		                      ", " + std::to_string(groups[f].tally.directives) +
		                      (groups[f].tally.directives == 1 ? " directive" : " directives"));
	if (groups.size() > PALETTE_SIZE) {
		std::vector<uint32_t> spans;
		for (size_t f = PALETTE_SIZE; f < groups.size(); f++)
			spans.insert(spans.end(), groups[f].spans.begin(), groups[f].spans.end());
		uint64_t bytes = 0;
		for (const ByteRange& range : takenRanges(*input.spans, spans))
			bytes += range.end - range.start;
		ReportTally rest{bytes, shareOf(bytes, input.romSize), 0};
		appendLegendEntry(svg, y, OTHER,
		                  std::to_string(groups.size() - PALETTE_SIZE) + " more " + mapKeyName(key.level, true) +
		                      ": " + legendFigures(rest));
	}
	appendLegendEntry(svg, y, EMPTY, "not from the base ROM");
	svg += "</g>\n";
	return y;
}

bool writeRomMap(const ReportInput& input, const ReportFigures& figures, FILE* out)
{
	uint64_t cellSize = mapCellSize(input.romSize);
	MapKey key = mapKey(input, figures, PALETTE_SIZE);
	std::vector<MapCell> cells = mapCells(input, figures, cellSize, &key.groups);
	Number rows = (cells.size() + COLUMNS - 1) / COLUMNS;

	std::string body;
	appendTitle(body, input, figures.taken, cellSize, key.level);
	appendGrid(body, cells.size(), cellSize);
	appendCells(body, input, figures, cells, cellSize);
	Number height = appendLegend(body, input, key, TOP + rows * PITCH + 20) + 8;

	std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
	svg += formatted("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%llu\" height=\"%llu\" "
	              "viewBox=\"0 0 %llu %llu\" font-family=\"sans-serif\">\n",
	              WIDTH, height, WIDTH, height);
	svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
	svg += body;
	svg += "</svg>\n";
	return putText(svg, out);
}
