/*
 * Formats into a stack buffer first and goes to the heap for the exact length when the text is
 * longer.
 */
#include "romquarry/messages/formatted.h"

#include <cstdio>

// Most texts fit here, so they are formatted once; a longer one twice.
static const size_t SHORT_TEXT = 256;

std::string formattedWith(const char* format, va_list args)
{
	char text[SHORT_TEXT];
	va_list copy;
	// The first vsnprintf uses up its list, so it gets a copy and args stays good for the second.
	va_copy(copy, args);
	int length = vsnprintf(text, sizeof text, format, copy);
	va_end(copy);
	if (length <= 0)
		return std::string();
	// 255 characters still fit beside the NUL; 256 take the second pass.
	if (size_t(length) < sizeof text)
		return std::string(text, size_t(length));
	std::string longer(size_t(length), '\0');
	vsnprintf(&longer[0], longer.size() + 1, format, args);
	return longer;
}

std::string formatted(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string text = formattedWith(format, args);
	va_end(args);
	return text;
}

std::string placeOf(const char* file, int64_t line)
{
	return formatted("%s:%lld: ", file, (long long)line);
}
