#include "romquarry/gas/read_source.h"

#include "romquarry/preprocess/commands.h"
#include "romquarry/scan/span.h"

// The spans of the source just read, added to the scan.
static void takeSpans(ScanState& scan)
{
	GasRun& run = *scan.gas;
	run.sourcesRead++;
	const std::vector<std::string>& files = scan.opened.paths;
	for (const GasSpan& span : run.result.spans)
		addSpanOrFail(scan, span.offset, span.size, span.file, span.line, span.source, files[span.file].c_str());
	// Taken: the next source's spans start afresh.
	run.result.spans.clear();
}

void readGasSource(ScanState& scan, const char* path, const IncludeFrame* namedIn)
{
	GasRun& run = *scan.gas;
	gasAssemble(run.settings, path, scan.opened, run.result, namedIn);
	takeSpans(scan);
}

void readPreprocessedSources(ScanState& scan, const char* command, const std::vector<const char*>& sources)
{
	GasRun& run = *scan.gas;
	Preprocessing p;
	startPreprocessing(p, command, sources);
	for (size_t i = 0; i < sources.size(); i++) {
		gasAssemble(run.settings, sources[i], scan.opened, run.result, nullptr, preprocessedSource(p, i));
		finishSource(p, i);
		takeSpans(scan);
	}
	endPreprocessing(p);
}
