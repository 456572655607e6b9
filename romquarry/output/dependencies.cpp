#include "romquarry/output/dependencies.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "romquarry/messages/messages.h"

// Characters make takes as its own unless a backslash is in front.
static const char ESCAPED_ALWAYS[] = " #:*?[";
// "=" would make the line an assignment; inside a function call it is not
// seen, and the call gives it back.
static const char EQUALS[] = "$(if ,,=)";

const char* unreadableByMake(const std::string& path)
{
	if (path.find('\0') != std::string::npos)
		return "a NUL";
	if (path.find('\n') != std::string::npos)
		return "a newline";
	if (path.find('\t') != std::string::npos)
		return "a tab";
	if (path.find(';') != std::string::npos)
		return "a semicolon";
	if (!path.empty() && path.back() == '\\')
		return "a backslash at its end";
	if (!path.empty() && path[0] == '~')
		return "a tilde at its start";
	return nullptr;
}

static bool needsBackslash(char c, MakeRole role)
{
	if (c != '\0' && strchr(ESCAPED_ALWAYS, c))
		return true;
	return (c == '|' && role == MAKE_PREREQUISITE) || (c == '%' && role == MAKE_TARGET);
}

void escapeForMake(const std::string& path, MakeRole role, std::string& escaped)
{
	escaped.clear();
	size_t backslashes = 0;
	for (char c : path) {
		if (needsBackslash(c, role)) {
			// Backslashes in front of an escaped character would escape
			// each other.
			escaped.append(backslashes, '\\');
			escaped += '\\';
			escaped += c;
		} else if (c == '$') {
			escaped += "$$";
		} else if (c == '=') {
			escaped += EQUALS;
		} else {
			escaped += c;
		}
		backslashes = c == '\\' ? backslashes + 1 : 0;
	}
}

// A file whose name make cannot read back, `what` it holds that make cannot
// read: the name, newlines shown as \n, tabs as \t, NULs as \0.
[[noreturn]] static void failUnreadableName(RunOutputs& outputs, const std::string& path, const char* what)
{
	abandonOutputs(outputs);
	failureLine(MSG_UNREADABLE_NAME, what, outputs.deps.path);
	std::string shown;
	for (char c : path) {
		if (c == '\n' || c == '\t' || c == '\0')
			shown += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\0";
		else
			shown += c;
	}
	contextLine("the file \"%s\": rename it, since make cannot read such a name", shown.c_str());
	endFailure();
}

void checkNamesForMake(const SourceList& sources, RunOutputs& outputs)
{
	const std::string patchPath = outputs.patch.path;
	const char* unreadable = unreadableByMake(patchPath);
	if (unreadable)
		failUnreadableName(outputs, patchPath, unreadable);
	for (const std::vector<std::string>* names : {&sources.paths, &sources.linkNames}) {
		for (const std::string& path : *names) {
			unreadable = unreadableByMake(path);
			if (unreadable)
				failUnreadableName(outputs, path, unreadable);
		}
	}
}

void writeDependencies(const SourceList& sources, size_t fixedInputs, RunOutputs& outputs)
{
	const char* depsPath = outputs.deps.path;
	const std::string patchPath = outputs.patch.path;
	assert(!unreadableByMake(patchPath));
	FILE* out = openRunOutput(outputs, outputs.deps);

	std::string phony, escaped;
	escapeForMake(patchPath, MAKE_TARGET, escaped);
	std::string rule = escaped + ":";
	size_t count = sources.paths.size() + sources.linkNames.size();
	for (size_t i = 0; i < count; i++) {
		bool listed = i < sources.paths.size();
		if (listed && !sources.named[i])
			continue;
		const std::string& path = listed ? sources.paths[i] : sources.linkNames[i - sources.paths.size()];
		assert(!unreadableByMake(path));
		escapeForMake(path, MAKE_PREREQUISITE, escaped);
		rule += i < fixedInputs ? " " : " \\\n ";
		rule += escaped;
		if (i >= fixedInputs) {
			escapeForMake(path, MAKE_TARGET, escaped);
			phony += "\n" + escaped + ":\n";
		}
	}
	rule += "\n";
	if (fwrite(rule.data(), 1, rule.size(), out) != rule.size() ||
	    fwrite(phony.data(), 1, phony.size(), out) != phony.size())
		failOutputsBecause(outputs, errno, MSG_WRITE_FILE, depsPath);
}
