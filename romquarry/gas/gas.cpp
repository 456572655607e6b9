// One assembly read as the GNU assembler reads it, for the spans of the
// base ROM that its .incbin statements take.
#include "romquarry/gas/gas.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "romquarry/gas/assembly.h"
#include "romquarry/messages/include_context.h"

void gasAssemble(const GasSettings& settings, const char* path, SourceList& opened, GasResult& result,
                 const IncludeFrame* namedIn, const SourceReader* preprocessed)
{
	Assembly a{settings, opened, result};
	a.namedIn = namedIn;
	const FileIdentity& rom = settings.rom->file;
	const FileIdentity& known = result.romNamesOf;
	if (known.known != rom.known || known.device != rom.device || known.inode != rom.inode) {
		result.romNames.clear();
		result.romNamesOf = rom;
	}
	if (result.romNamesDirs != *settings.includeDirs) {
		result.romNames.clear();
		result.romNamesDirs = *settings.includeDirs;
	}
	for (const std::string& definition : *settings.defsyms)
		defineFromCommandLine(a, definition);
	if (!pushFile(a, path, nullptr, strcmp(path, STANDARD_INPUT) == 0, preprocessed))
		failOpenSource(path, errno, namedIn);
	a.source = a.frames.back().file;
	if (preprocessed) {
		a.frames.back().followsMarkers = true;
		a.frames.back().placeFile = a.source;
	}

	std::string_view statement;
	uint64_t statements = 0;
	while (!a.frames.empty() && !a.ended) {
		// Statements that change nothing are passed over, counted as read,
		// up to the limit: the one past it is read and refused.
		if (a.frames.back().kind == FRAME_FILE) {
			// Files' statements are read one by one.
		} else if (settings.statementsMax == 0) {
			skipInertStatements(a, SIZE_MAX);
		} else if (statements < settings.statementsMax) {
			statements += skipInertStatements(a, size_t(settings.statementsMax - statements));
		}
		if (!nextStatement(a, statement)) {
			endFrame(a);
			continue;
		}
		if (settings.statementsMax != 0 && ++statements > settings.statementsMax)
			gasFail(a, GAS_TOO_MANY_STATEMENTS,
			        (unsigned long long)settings.statementsMax);
		if (!statement.empty())
			assembleStatement(a, statement);
	}
	closeFrames(a);
	// Also where .end ended the assembly inside a conditional.
	if (!a.conditions.empty())
		gasFailAt(a, a.conditions.back().where, GAS_IF_NOT_CLOSED);
}
