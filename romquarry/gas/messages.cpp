// Messages about a statement: where it stands, what is wrong, and the macro
// calls and repeats that it came from, innermost first.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "romquarry/gas/assembly.h"

static std::string formatted(const char* format, va_list args)
{
	va_list copy;
	va_copy(copy, args);
	int length = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	std::string text(length > 0 ? size_t(length) : 0, '\0');
	if (length > 0)
		vsnprintf(&text[0], text.size() + 1, format, args);
	return text;
}

static std::string located(const Assembly& a, Location at, const std::string& what)
{
	std::string text = a.names[at.name] + ":" + std::to_string(at.line) + ": " + what + "\n";
	for (size_t i = a.frames.size(); i-- > 0;) {
		const Frame& frame = a.frames[i];
		if (frame.kind == FRAME_FILE)
			continue;
		text += "  " + a.names[frame.from.name] + ":" + std::to_string(frame.from.line) +
		        (frame.kind == FRAME_MACRO ? ": macro called from here\n" : ": repeated from here\n");
	}
	return text;
}

void gasFail(const Assembly& a, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = formatted(format, args);
	va_end(args);
	fail("%s", located(a, a.at, what).c_str());
}

void gasFailAt(const Assembly& a, Location at, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = formatted(format, args);
	va_end(args);
	fail("%s", located(a, at, what).c_str());
}

void gasWarn(const Assembly& a, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string what = "warning: " + formatted(format, args);
	va_end(args);
	if (a.settings.fatalWarnings)
		fail("%s", located(a, a.at, what + " (warnings are fatal)").c_str());
	fflush(stdout);
	fputs(located(a, a.at, what).c_str(), stderr);
}
