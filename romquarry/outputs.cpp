#include "romquarry/outputs.h"

#include "romquarry/messages.h"

FILE* openRunOutput(RunOutputs& outputs, OutputFile& out, bool& open, const char* path)
{
	OutputStatus status = openOutput(out, path);
	if (status == OUTPUT_OPEN_FAILED)
		failOutputs(outputs, MSG_OPEN_OUTPUT, path);
	open = true;
	if (status == OUTPUT_WRITE_FAILED)
		failOutputs(outputs, MSG_WRITE_FILE, path);
	return out.stream;
}

void failOutputs(RunOutputs& outputs, const char* format, ...)
{
	for (int kind = REPORT_KINDS; kind-- > 0;) {
		if (outputs.reportOpen[kind])
			abandonOutput(outputs.reports[kind]);
		outputs.reportOpen[kind] = false;
	}
	if (outputs.depsOpen)
		abandonOutput(outputs.deps);
	if (outputs.patchOpen)
		abandonOutput(outputs.patch);
	outputs.depsOpen = outputs.patchOpen = false;
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

void commitOutputs(RunOutputs& outputs)
{
	for (int kind = REPORT_KINDS; kind-- > 0;) {
		if (outputs.reportOpen[kind]) {
			outputs.reportOpen[kind] = false;
			if (!commitOutput(outputs.reports[kind]))
				failOutputs(outputs, MSG_WRITE_FILE, outputs.reportPaths[kind]);
		}
	}
	if (outputs.depsOpen) {
		outputs.depsOpen = false;
		if (!commitOutput(outputs.deps))
			failOutputs(outputs, MSG_WRITE_FILE, outputs.depsPath);
	}
	if (outputs.patchOpen) {
		outputs.patchOpen = false;
		if (!commitOutput(outputs.patch))
			failOutputs(outputs, "%s", MSG_WRITE);
	}
}
