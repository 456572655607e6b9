#include "romquarry/output/outputs.h"

#include <cerrno>
#include <cstring>

#include "romquarry/messages/messages.h"
#include "romquarry/output/run_files.h"

// The most outputs a run has: the patch, the dependency file, the reports.
static const size_t MOST_OUTPUTS = 2 + REPORT_KINDS;

const char* planOutputs(RunOutputs& outputs, const char* patchPath, const char* depsPath,
                        const char* const* reportPaths)
{
	const char* unopenable = nullptr;
	if (!planOutput(outputs.patch, patchPath))
		unopenable = patchPath;
	// Without a dependency file, a plan that names nothing: it is never
	// opened, and giving it up does nothing.
	outputs.withDeps = depsPath != nullptr;
	if (!planOutput(outputs.deps, depsPath ? depsPath : ""))
		unopenable = depsPath;
	bool anyReport = false;
	for (int kind = 0; kind < REPORT_KINDS; kind++)
		anyReport = (outputs.asked[kind] = reportPaths[kind] != nullptr) || anyReport;
	if (anyReport)
		outputs.reports.resize(REPORT_KINDS);
	for (int kind = 0; anyReport && kind < REPORT_KINDS; kind++) {
		const char* path = reportPaths[kind] ? reportPaths[kind] : "";
		if (!planOutput(outputs.reports[kind], path) && !unopenable)
			unopenable = path;
	}
	return unopenable;
}

// The outputs the run writes, in the order they are opened.
static size_t writtenOutputs(const RunOutputs& outputs, bool withPatch, const OutputFile** list)
{
	size_t count = 0;
	list[count++] = &outputs.patch;
	if (outputs.withDeps)
		list[count++] = &outputs.deps;
	for (int kind = 0; kind < REPORT_KINDS; kind++) {
		if (outputs.asked[kind])
			list[count++] = &outputs.reports[kind];
	}
	// The patch's name is checked whenever another output could take it.
	if (!withPatch && count == 1)
		count = 0;
	return count;
}

bool outputOnStandardOutput(const RunOutputs& outputs)
{
	const OutputFile* list[MOST_OUTPUTS];
	size_t count = writtenOutputs(outputs, true, list);
	for (size_t i = 0; i < count; i++) {
		if (plannedOnStandardOutput(*list[i]))
			return true;
	}
	return false;
}

void checkOutputs(const RunOutputs& outputs, const SourceList& inputs, bool withPatch)
{
	const OutputFile* list[MOST_OUTPUTS];
	size_t count = writtenOutputs(outputs, withPatch, list);
	std::vector<std::string> names;
	std::vector<FileIdentity> identities; // of the files the run opened by `names`
	std::vector<FileIdentity> unnamed;
	names.reserve(inputs.paths.size() + inputs.linkNames.size());
	for (size_t i = 0; i < inputs.paths.size(); i++) {
		if (inputs.named[i]) {
			names.push_back(inputs.paths[i]);
			identities.push_back(inputs.files[i]);
		} else {
			unnamed.push_back(inputs.files[i]);
		}
	}
	// A link is looked up: its identity is its target's.
	names.insert(names.end(), inputs.linkNames.begin(), inputs.linkNames.end());
	OutputClash clash = findOutputClash(names, list, count, unnamed, identities);
	if (clash.kind == CLASH_INPUT) {
		failureLine(MSG_OUTPUT_IS_INPUT, clash.output->path);
		contextLine("writing it would replace what the run reads: name another file");
		endFailure();
	}
	if (clash.kind == CLASH_OUTPUT) {
		failureLine(MSG_OUTPUT_TWICE, clash.output->path);
		contextLine("two outputs of the run would be one file: name another file");
		endFailure();
	}
}

FILE* openRunOutput(RunOutputs& outputs, OutputFile& out)
{
	if (!openOutput(out))
		failOpening(outputs, out.path);
	return out.stream;
}

void failOpening(RunOutputs& outputs, const char* path)
{
	failOutputs(outputs, MSG_OPEN_OUTPUT, path);
}

// The open outputs, in the reverse of the order they were opened.
static size_t openOutputs(RunOutputs& outputs, OutputFile** list)
{
	size_t count = 0;
	for (size_t kind = outputs.reports.size(); kind-- > 0;) {
		if (outputs.reports[kind].stream)
			list[count++] = &outputs.reports[kind];
	}
	if (outputs.deps.stream)
		list[count++] = &outputs.deps;
	if (outputs.patch.stream)
		list[count++] = &outputs.patch;
	return count;
}

void abandonOutputs(RunOutputs& outputs)
{
	OutputFile* list[MOST_OUTPUTS];
	size_t count = openOutputs(outputs, list);
	abandonEveryOutput(list, count);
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

void failOutOfMemory(RunOutputs& outputs, const char* what)
{
	abandonOutputs(outputs);
	failureLine(MSG_OUT_OF_MEMORY, what);
	contextOutOfMemory();
	endFailure();
}

void failPatchWrite(RunOutputs& outputs, int error)
{
	abandonOutputs(outputs);
	failureLine("%s", MSG_WRITE);
	contextLine("writing %s: %s", outputs.patch.path, strerror(error));
	endFailure();
}

void commitOutputs(RunOutputs& outputs)
{
	OutputFile* list[MOST_OUTPUTS];
	size_t count = openOutputs(outputs, list);
	size_t failed = commitOutputs(list, count);
	if (failed == count)
		return;
	int error = errno;
	if (list[failed] == &outputs.patch) {
		failureLine("%s", MSG_WRITE);
		contextLine("writing %s: %s", outputs.patch.path, strerror(error));
	} else {
		failureLine(MSG_WRITE_FILE, list[failed]->path);
		contextReason(error);
	}
	// Every other output is as it was, but one whose old file could not be
	// kept to be put back.
	for (size_t i = 0; i < count; i++) {
		if (list[i]->leftNew)
			contextLine("%s is new all the same: its old file could not be kept to be put back", list[i]->path);
	}
	endFailure();
}
