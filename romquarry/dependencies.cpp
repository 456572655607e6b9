/*
 * Builds a make rule by which the patch depends on the files of the source list, and writes it to
 * the dependency output. writeDependencies passes each path except standard input through
 * escapeForMake and gathers two texts, the rule and the empty rules; both are complete before
 * either is written, so a name with a newline ends the run with neither begun.
 */
#include "romquarry/dependencies.h"

#include <cerrno>
#include <cstdio>

#include "romquarry/messages.h"

bool escapeForMake(const std::string& path, std::string& escaped)
{
	escaped.clear();
	size_t backslashes = 0;
	for (char c : path) {
		if (c == '\n')
			return false;
		if (c == ' ' || c == '\t') {
			// Backslashes in front of a blank would escape each other.
			escaped.append(backslashes, '\\');
			escaped += '\\';
		} else if (c == '$') {
			escaped += '$';
		} else if (c == '#') {
			escaped += '\\';
		}
		backslashes = c == '\\' ? backslashes + 1 : 0;
		escaped += c;
	}
	return true;
}

// A file whose name make cannot read back: the name, newlines shown as \n.
[[noreturn]] static void failNewlineInName(RunOutputs& outputs, const std::string& path)
{
	abandonOutputs(outputs);
	failureLine(MSG_NEWLINE_IN_NAME, outputs.depsPath);
	std::string shown;
	for (char c : path)
		shown += c == '\n' ? std::string("\\n") : std::string(1, c);
	contextLine("the file \"%s\": rename it, since make cannot read such a name", shown.c_str());
	endFailure();
}

void writeDependencies(const SourceList& sources, size_t fixedInputs, RunOutputs& outputs)
{
	FILE* out = openRunOutput(outputs, outputs.deps, outputs.depsOpen, outputs.depsPath);

	std::string rule = std::string(outputs.patchPath) + ":";
	std::string phony, escaped;
	for (size_t i = 0; i < sources.paths.size(); i++) {
		if (sources.paths[i] == STANDARD_INPUT)
			continue;
		if (!escapeForMake(sources.paths[i], escaped))
			failNewlineInName(outputs, sources.paths[i]);
		// Fixed inputs stay on the target's line; each other source gets a continuation line.
		rule += i < fixedInputs ? " " : " \\\n ";
		rule += escaped;
		if (i >= fixedInputs)
			phony += "\n" + escaped + ":\n";
	}
	rule += "\n";
	if (fwrite(rule.data(), 1, rule.size(), out) != rule.size() ||
	    fwrite(phony.data(), 1, phony.size(), out) != phony.size())
		failOutputsBecause(outputs, errno, MSG_WRITE_FILE, outputs.depsPath);
}
