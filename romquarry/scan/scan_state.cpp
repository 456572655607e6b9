/*
 * Changes the pieces of a ScanState that other code owns; the releases leave it empty and ready
 * for reuse.
 */
#include "romquarry/scan/scan_state.h"

#include <cstdlib>

bool reserveHunks(ScanState& scan)
{
	return scan.hunks.capacity > 0 || growHunks(scan.hunks);
}

void nameBaseRom(ScanState& scan)
{
	scan.romArgument = std::string("\"") + scan.rom.path + "\",";
}

void releaseLines(ScanState& scan)
{
	free(scan.lines.text);
	// Null again, so that a second release frees nothing.
	scan.lines = LineBuffer{nullptr, 0};
}

void releaseScan(ScanState& scan)
{
	releaseLines(scan);
	free(scan.hunks.hunks);
	scan.hunks = HunkList{nullptr, 0, 0};
	scan.spans.clear();
}
