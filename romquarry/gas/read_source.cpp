#include "romquarry/gas/read_source.h"

#include "romquarry/scan/span.h"

void readGasSource(ScanState& scan, const char* path, const IncludeFrame* namedIn)
{
	GasRun& run = *scan.gas;
	gasAssemble(run.settings, path, run.result, namedIn);
	run.sourcesRead++;
	const std::vector<std::string>& files = run.result.files;
	for (size_t i = run.inScan.size(); i < files.size(); i++)
		run.inScan.push_back(noteSource(scan.opened, files[i]));
	for (const GasSpan& span : run.result.spans) {
		scan.source = run.inScan[span.source];
		addSpanOrFail(scan, span.offset, span.size, run.inScan[span.file], span.line, files[span.file].c_str());
	}
	// Taken: the next source's spans start afresh.
	run.result.spans.clear();
}
