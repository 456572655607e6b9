#include "romquarry/outputs.h"

#include "romquarry/messages.h"

void failOutputs(RunOutputs& outputs, const char* format, ...)
{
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
