// One assembly read as the GNU assembler reads it, for the spans of the
// base ROM that its .incbin statements take.
#include "romquarry/gas/gas.h"

#include <cerrno>
#include <sys/stat.h>

#include "romquarry/gas/assembly.h"
#include "romquarry/messages/include_context.h"

void gasAssemble(const GasSettings& settings, const char* path, GasResult& result, const IncludeFrame* namedIn)
{
	Assembly a{settings, result};
	a.namedIn = namedIn;
	if (result.romPath.empty() || result.romPath != settings.romPath) {
		struct stat rom;
		if (stat(settings.romPath, &rom) != 0) {
			failureLine("unable to open \"%s\" for reading\n", settings.romPath);
			contextReason(errno);
			endFailure();
		}
		result.romPath = settings.romPath;
		result.romDevice = uint64_t(rom.st_dev);
		result.romInode = uint64_t(rom.st_ino);
		result.romSize = uint64_t(rom.st_size);
		result.romNames.clear();
	}
	if (result.romNamesDirs != *settings.includeDirs) {
		result.romNames.clear();
		result.romNamesDirs = *settings.includeDirs;
	}
	for (const std::string& definition : *settings.defsyms)
		defineFromCommandLine(a, definition);
	if (!pushFile(a, path))
		failOpenSource(path, errno, namedIn);
	a.source = a.frames.back().file;

	std::string_view statement;
	uint64_t statements = 0;
	while (!a.frames.empty() && !a.ended) {
		if (!nextStatement(a, statement)) {
			endFrame(a);
			continue;
		}
		if (settings.statementsMax != 0 && ++statements > settings.statementsMax)
			gasFail(a, "more than %llu statements read, the most this run may read",
			        (unsigned long long)settings.statementsMax);
		if (!statement.empty())
			assembleStatement(a, statement);
	}
	closeFrames(a);
	// Also where .end ended the assembly inside a conditional.
	if (!a.conditions.empty())
		gasFailAt(a, a.conditions.back().where, ".if is not closed by .endif");
}
