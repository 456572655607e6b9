// The cells of the ROM map: the ROM cut into equal stretches, and what of
// each the base ROM still gives, by folder and by source.
#ifndef ROMQUARRY_REPORT_MAP_CELLS_H
#define ROMQUARRY_REPORT_MAP_CELLS_H

#include <cstdint>
#include <vector>

#include "romquarry/report/figures.h"

// Up to MAP_SMALL_CELL * MAP_MAX_CELLS bytes (16 MiB) a cell holds
// MAP_SMALL_CELL; a larger ROM gets the smallest power of two that keeps it
// within MAP_MAX_CELLS cells.
static const uint64_t MAP_SMALL_CELL = 4096;
static const uint64_t MAP_MAX_CELLS = 4096;

// How many sources a cell's tooltip may name, largest first.
static const size_t MAP_CELL_SOURCES = 3;

struct MapCell {
	uint64_t taken;       // bytes of the cell that the base ROM still gives
	uint32_t folder;      // the index in ReportFigures::folders of the folder taking most of them
	uint32_t colour;      // the index in the map key's groups of the group taking most of them
	uint32_t sourceCount; // how many sources take some of them
	uint32_t sources[MAP_CELL_SOURCES]; // indices in ReportFigures::sources, largest share first
	uint64_t sourceBytes[MAP_CELL_SOURCES];
};

uint64_t mapCellSize(uint64_t romSize);

// How many cells of `cellSize` bytes the ROM takes, the last one possibly
// shorter.
uint64_t mapCellCount(uint64_t romSize, uint64_t cellSize);

// One cell per `cellSize` bytes of the ROM, the last one possibly shorter.
// Bytes beyond the ROM's end are not drawn. A cell's colour is that of the
// group of `colourGroups` (the folders where null) that takes most of it.
std::vector<MapCell> mapCells(const ReportInput& input, const ReportFigures& figures, uint64_t cellSize,
                              const std::vector<ReportGroup>* colourGroups = nullptr);

#endif
