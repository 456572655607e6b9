#include <algorithm>

#include "romquarry/report/map_cells.h"

uint64_t mapCellCount(uint64_t romSize, uint64_t cellSize)
{
	return romSize / cellSize + (romSize % cellSize != 0);
}

uint64_t mapCellSize(uint64_t romSize)
{
	uint64_t cellSize = MAP_SMALL_CELL;
	while (mapCellCount(romSize, cellSize) > MAP_MAX_CELLS)
		cellSize *= 2;
	return cellSize;
}

// What `ranges` take of each cell, added to `perCell`; each cell touched
// for the first time is noted in `touched`.
static void spreadOverCells(const std::vector<ByteRange>& ranges, uint64_t cellSize, uint64_t romSize,
                            std::vector<uint64_t>& perCell, std::vector<uint32_t>& touched)
{
	for (const ByteRange& range : ranges) {
		uint64_t end = std::min(range.end, romSize);
		for (uint64_t at = range.start; at < end;) {
			uint64_t cell = at / cellSize;
			uint64_t next = std::min(end, (cell + 1) * cellSize);
			if (perCell[cell] == 0)
				touched.push_back(uint32_t(cell));
			perCell[cell] += next - at;
			at = next;
		}
	}
}

// Counts source `s`, which takes `bytes` of the cell, and keeps it among
// the cell's few largest, which stay largest first; sources come in the
// report's order, so an earlier one keeps its place on a tie.
static void noteCellSource(MapCell& cell, uint32_t s, uint64_t bytes)
{
	size_t kept = std::min<size_t>(cell.sourceCount, MAP_CELL_SOURCES);
	size_t at = kept;
	while (at > 0 && cell.sourceBytes[at - 1] < bytes)
		at--;
	if (at < MAP_CELL_SOURCES) {
		for (size_t k = std::min(kept, MAP_CELL_SOURCES - 1); k > at; k--) {
			cell.sources[k] = cell.sources[k - 1];
			cell.sourceBytes[k] = cell.sourceBytes[k - 1];
		}
		cell.sources[at] = s;
		cell.sourceBytes[at] = bytes;
	}
	cell.sourceCount++;
}

// For each cell, the index of the group of `groups` that takes most of it,
// into `field` of the cell.
static void noteLargestGroup(const ReportInput& input, const std::vector<ReportGroup>& groups, uint64_t cellSize,
                             std::vector<MapCell>& cells, uint32_t MapCell::*field)
{
	std::vector<uint64_t> perCell(cells.size(), 0);
	std::vector<uint32_t> touched;
	// Groups come largest first: a later one wins a cell only with more bytes.
	std::vector<uint64_t> best(cells.size(), 0);
	for (uint32_t g = 0; g < groups.size(); g++) {
		spreadOverCells(takenRanges(*input.spans, groups[g].spans), cellSize, input.romSize, perCell, touched);
		for (uint32_t cell : touched) {
			if (perCell[cell] > best[cell]) {
				best[cell] = perCell[cell];
				cells[cell].*field = g;
			}
			perCell[cell] = 0;
		}
		touched.clear();
	}
}

std::vector<MapCell> mapCells(const ReportInput& input, const ReportFigures& figures, uint64_t cellSize,
                              const std::vector<ReportGroup>* colourGroups)
{
	uint64_t count = mapCellCount(input.romSize, cellSize);
	std::vector<MapCell> cells(count, MapCell{0, 0, 0, 0, {}, {}});
	std::vector<uint64_t> perCell(count, 0);
	std::vector<uint32_t> touched;
	auto clear = [&perCell, &touched]() {
		for (uint32_t cell : touched)
			perCell[cell] = 0;
		touched.clear();
	};

	spreadOverCells(takenRanges(*input.spans, everySpan(*input.spans)), cellSize, input.romSize, perCell, touched);
	for (uint32_t cell : touched)
		cells[cell].taken = perCell[cell];
	clear();

	noteLargestGroup(input, figures.folders, cellSize, cells, &MapCell::folder);
	if (colourGroups && colourGroups != &figures.folders) {
		noteLargestGroup(input, *colourGroups, cellSize, cells, &MapCell::colour);
	} else {
		for (MapCell& cell : cells)
			cell.colour = cell.folder;
	}

	for (uint32_t s = 0; s < figures.sources.size(); s++) {
		spreadOverCells(takenRanges(*input.spans, figures.sources[s].spans), cellSize, input.romSize, perCell, touched);
		for (uint32_t cell : touched)
			noteCellSource(cells[cell], s, perCell[cell]);
		clear();
	}
	return cells;
}
