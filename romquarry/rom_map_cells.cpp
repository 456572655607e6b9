/*
 * Cuts the ROM into equal cells and finds what is taken of each, by which folder most and by which
 * few sources. mapCells makes one pass over all spans, then one for each folder and each source.
 * The passes share perCell and touched, which must be cleared in between.
 */
#include <algorithm>

#include "romquarry/rom_map.h"

uint64_t mapCellSize(uint64_t romSize)
{
	uint64_t cellSize = MAP_SMALL_CELL;
	// Tests the cell count rounded up, without adding: with both constants 4096, 16 MiB fits
	// exactly, and one byte more doubles the cell to 8192.
	while (romSize / cellSize > MAP_MAX_CELLS || (romSize / cellSize == MAP_MAX_CELLS && romSize % cellSize != 0))
		cellSize *= 2;
	return cellSize;
}

// What `ranges` take of each cell, added to `perCell`; each cell touched
// for the first time is noted in `touched`.
static void spreadOverCells(const std::vector<ByteRange>& ranges, uint64_t cellSize, uint64_t romSize,
                            std::vector<uint64_t>& perCell, std::vector<uint32_t>& touched)
{
	for (const ByteRange& range : ranges) {
		// perCell has no entry past the ROM's end.
		uint64_t end = std::min(range.end, romSize);
		for (uint64_t at = range.start; at < end;) {
			uint64_t cell = at / cellSize;
			// With cells of 4096, the range 4000 to 9000 gives 96, 4096 and 808 bytes to cells 0,
			// 1 and 2.
			uint64_t next = std::min(end, (cell + 1) * cellSize);
			if (perCell[cell] == 0)
				touched.push_back(uint32_t(cell));
			perCell[cell] += next - at;
			at = next;
		}
	}
}

std::vector<MapCell> mapCells(const ReportInput& input, const ReportFigures& figures, uint64_t cellSize)
{
	uint64_t count = input.romSize / cellSize + (input.romSize % cellSize != 0);
	std::vector<MapCell> cells(count, MapCell{0, 0, 0, {}, {}});
	std::vector<uint64_t> perCell(count, 0);
	std::vector<uint32_t> touched;
	// Resets just the cells touched, so a small source costs little on a large map.
	auto clear = [&perCell, &touched]() {
		for (uint32_t cell : touched)
			perCell[cell] = 0;
		touched.clear();
	};

	std::vector<uint32_t> all(input.spans->size());
	for (uint32_t i = 0; i < all.size(); i++)
		all[i] = i;
	// All spans are merged first, so bytes that several sources share count once.
	spreadOverCells(takenRanges(*input.spans, all), cellSize, input.romSize, perCell, touched);
	for (uint32_t cell : touched)
		cells[cell].taken = perCell[cell];
	clear();

	// Groups come largest first: a later one wins a cell only with more bytes.
	std::vector<uint64_t> folderBest(count, 0);
	for (uint32_t f = 0; f < figures.folders.size(); f++) {
		spreadOverCells(takenRanges(*input.spans, figures.folders[f].spans), cellSize, input.romSize, perCell,
		                touched);
		for (uint32_t cell : touched) {
			if (perCell[cell] > folderBest[cell]) {
				folderBest[cell] = perCell[cell];
				cells[cell].folder = f;
			}
		}
		clear();
	}

	for (uint32_t s = 0; s < figures.sources.size(); s++) {
		spreadOverCells(takenRanges(*input.spans, figures.sources[s].spans), cellSize, input.romSize, perCell, touched);
		for (uint32_t cell : touched) {
			MapCell& c = cells[cell];
			// Insert into the kept few, which stay largest first.
			size_t kept = std::min<size_t>(c.sourceCount, MAP_CELL_SOURCES);
			size_t at = kept;
			// With 30, 20 and 10 kept in three slots, 25 lands in slot 1, 20 moves down and 10
			// drops out.
			while (at > 0 && c.sourceBytes[at - 1] < perCell[cell])
				at--;
			if (at < MAP_CELL_SOURCES) {
				size_t last = std::min(kept, MAP_CELL_SOURCES - 1);
				for (size_t k = last; k > at; k--) {
					c.sources[k] = c.sources[k - 1];
					c.sourceBytes[k] = c.sourceBytes[k - 1];
				}
				c.sources[at] = s;
				c.sourceBytes[at] = perCell[cell];
			}
			// Counts sources that were not kept too, so it can exceed MAP_CELL_SOURCES.
			c.sourceCount++;
		}
		clear();
	}
	return cells;
}
