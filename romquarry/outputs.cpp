/*
 * Carries a run's outputs from opening to their end, either put in place or given up. The open
 * flags in RunOutputs are the shared state: openRunOutput sets them, and commitOutputs and
 * abandonOutputs act on the outputs whose flag is set and clear it. The failing functions abandon
 * first and then end the run with their message.
 */
#include "romquarry/outputs.h"

#include <cerrno>
#include <cstring>

#include "romquarry/messages.h"

FILE* openRunOutput(RunOutputs& outputs, OutputFile& out, bool& open, const char* path)
{
	OutputStatus status = openOutput(out, path);
	int error = errno;
	if (status == OUTPUT_OPEN_FAILED)
		failOutputs(outputs, MSG_OPEN_OUTPUT, path);
	// Set before the write failure is handled, so that abandonOutputs gives up this output too.
	open = true;
	if (status == OUTPUT_WRITE_FAILED)
		failOutputsBecause(outputs, error, MSG_WRITE_FILE, path);
	return out.stream;
}

void abandonOutputs(RunOutputs& outputs)
{
	for (int kind = REPORT_KINDS; kind-- > 0;) {
		if (outputs.reportOpen[kind])
			abandonOutput(outputs.reports[kind]);
		// Cleared so that a second call finds nothing left to abandon.
		outputs.reportOpen[kind] = false;
	}
	if (outputs.depsOpen)
		abandonOutput(outputs.deps);
	if (outputs.patchOpen)
		abandonOutput(outputs.patch);
	outputs.depsOpen = outputs.patchOpen = false;
}

void failOutputs(RunOutputs& outputs, const char* format, ...)
{
	abandonOutputs(outputs);
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

void failOutputsBecause(RunOutputs& outputs, int error, const char* format, ...)
{
	abandonOutputs(outputs);
	va_list args;
	va_start(args, format);
	failureLineWith(format, args);
	va_end(args);
	contextReason(error);
	endFailure();
}

void failPatchWrite(RunOutputs& outputs, int error)
{
	abandonOutputs(outputs);
	failureLine("%s", MSG_WRITE);
	contextLine("writing %s: %s", outputs.patchPath, strerror(error));
	endFailure();
}

void commitOutputs(RunOutputs& outputs)
{
	for (int kind = REPORT_KINDS; kind-- > 0;) {
		if (outputs.reportOpen[kind]) {
			// Cleared before the commit: if that fails, abandonOutputs passes this report over and
			// gives up just those still waiting.
			outputs.reportOpen[kind] = false;
			if (!commitOutput(outputs.reports[kind]))
				failOutputsBecause(outputs, errno, MSG_WRITE_FILE, outputs.reportPaths[kind]);
		}
	}
	if (outputs.depsOpen) {
		outputs.depsOpen = false;
		if (!commitOutput(outputs.deps))
			failOutputsBecause(outputs, errno, MSG_WRITE_FILE, outputs.depsPath);
	}
	if (outputs.patchOpen) {
		outputs.patchOpen = false;
		if (!commitOutput(outputs.patch))
			failPatchWrite(outputs, errno);
	}
}
