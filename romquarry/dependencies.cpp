#include "romquarry/dependencies.h"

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

void writeDependencies(const SourceList& sources, RunOutputs& outputs)
{
	FILE* out = openRunOutput(outputs, outputs.deps, outputs.depsOpen, outputs.depsPath);

	std::string rule = std::string(PATCH_PATH) + ":";
	std::string phony, escaped;
	for (size_t i = 0; i < sources.paths.size(); i++) {
		if (!escapeForMake(sources.paths[i], escaped))
			failOutputs(outputs, MSG_NEWLINE_IN_NAME, outputs.depsPath);
		rule += i < FIXED_INPUTS ? " " : " \\\n ";
		rule += escaped;
		if (i >= FIXED_INPUTS)
			phony += "\n" + escaped + ":\n";
	}
	rule += "\n";
	if (fwrite(rule.data(), 1, rule.size(), out) != rule.size() ||
	    fwrite(phony.data(), 1, phony.size(), out) != phony.size())
		failOutputs(outputs, MSG_WRITE_FILE, outputs.depsPath);
}
