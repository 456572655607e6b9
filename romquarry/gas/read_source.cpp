#include "romquarry/gas/read_source.h"

#include "romquarry/scan/span.h"

void readGasSource(ScanState& scan, const char* path, const IncludeFrame* namedIn)
{
	GasRun& run = *scan.gas;
	gasAssemble(run.settings, path, scan.opened, run.result, namedIn);
	run.sourcesRead++;
	const std::vector<std::string>& files = scan.opened.paths;
	for (const GasSpan& span : run.result.spans)
		addSpanOrFail(scan, span.offset, span.size, span.file, span.line, span.source, files[span.file].c_str());
	// Taken: the next source's spans start afresh.
	run.result.spans.clear();
}
