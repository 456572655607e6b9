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

// The output of the command of one source, as the reading takes it.
struct PreprocessedSource {
	Preprocessing* p;
	size_t index;
};

static ssize_t readPreprocessedSource(void* context, char* buffer, size_t size)
{
	PreprocessedSource& source = *static_cast<PreprocessedSource*>(context);
	return readPreprocessed(*source.p, source.index, buffer, size);
}

void readPreprocessedSources(ScanState& scan, const char* command, const std::vector<const char*>& sources)
{
	GasRun& run = *scan.gas;
	Preprocessing p;
	startPreprocessing(p, command, sources);
	for (size_t i = 0; i < sources.size(); i++) {
		beginSource(p, i);
		PreprocessedSource source{&p, i};
		SourceReader reader{readPreprocessedSource, &source};
		gasAssemble(run.settings, sources[i], scan.opened, run.result, nullptr, &reader);
		finishSource(p, i);
		takeSpans(scan);
	}
	endPreprocessing(p);
}
