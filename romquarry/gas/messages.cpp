// Messages about a statement: where it stands, what is wrong, and the macro
// calls and repeats that it came from, innermost first.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/shown_name.h"
#include "romquarry/gas/assembly.h"
#include "romquarry/messages/include_context.h"
#include "romquarry/scan/past_end.h"

// "FILE:LINE: " for `at`.
static std::string where(const Assembly& a, Location at)
{
	return placeOf(a.names[at.name].c_str(), at.line);
}

static std::string located(const Assembly& a, Location at, const std::string& what)
{
	std::string text = where(a, at) + what + "\n";
	for (size_t i = a.frames.size(); i-- > 0;) {
		const Frame& frame = a.frames[i];
		if (frame.kind == FRAME_FILE)
			continue;
		text += "  " + where(a, frame.from) +
		        (frame.kind == FRAME_MACRO ? "macro called from here\n" : "repeated from here\n");
	}
	return text;
}

// The first line of a failure at the current statement, with the calls that
// led to it, which context lines may follow.
static void failureAt(const Assembly& a, const std::string& what)
{
	failureLine("%s", located(a, a.at, what).c_str());
}

void gasFailOpenInclude(const Assembly& a, const std::string& file, const std::string& tried, int error)
{
	failureAt(a, formatted(GAS_OPEN_INCLUDE, shownName(file).c_str()));
	// The chain from the file that holds the statement: each file below it
	// stands at the line that included the next, then the script's line.
	std::vector<IncludeFrame> chain;
	bool innermost = true;
	for (size_t i = a.frames.size(); i-- > 0;) {
		const Frame& frame = a.frames[i];
		if (frame.kind != FRAME_FILE)
			continue;
		if (!innermost)
			chain.push_back(IncludeFrame{a.names[frame.shownName].c_str(), int32_t(shownLine(frame).line), nullptr});
		innermost = false;
	}
	for (size_t i = 0; i < chain.size(); i++)
		chain[i].including = i + 1 < chain.size() ? &chain[i + 1] : a.namedIn;
	contextOpenInclude(file, tried, error, chain.empty() ? a.namedIn : &chain[0], *a.settings.includeDirs);
	endFailure();
}

void gasFailPastEnd(const Assembly& a, uint64_t skip, uint64_t count, bool known)
{
	failureAt(a, formatted(GAS_SKIP_OR_COUNT, (long long)skip, (long long)count, (unsigned long long)a.settings.rom->size));
	if (known)
		contextSpanPastEnd(nullptr, 0, skip, count, a.settings.rom->path, a.settings.rom->size);
	endFailure();
}

void gasFail(const Assembly& a, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = formattedWith(format, args);
	va_end(args);
	fail("%s", located(a, a.at, what).c_str());
}

void gasFailAt(const Assembly& a, Location at, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = formattedWith(format, args);
	va_end(args);
	fail("%s", located(a, at, what).c_str());
}

void gasWarn(const Assembly& a, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = "warning: " + formattedWith(format, args);
	va_end(args);
	if (a.settings.fatalWarnings)
		fail("%s", located(a, a.at, what + " (warnings are fatal)").c_str());
	failureLine("%s", located(a, a.at, what).c_str());
}
