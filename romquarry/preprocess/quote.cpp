/*
 * Builds the shell line for one source, quoting its path once and putting it in for each "{}" met
 * in a single pass.
 */
#include "romquarry/preprocess/quote.h"

std::string shellQuoted(const std::string& text)
{
	std::string quoted = "'";
	for (char c : text) {
		if (c == '\'')
			quoted += "'\\''";
		else
			quoted += c;
	}
	return quoted + "'";
}

std::string commandFor(const std::string& command, const std::string& path, bool& placed)
{
	placed = false;
	std::string line;
	std::string quoted = shellQuoted(path);
	for (size_t i = 0; i < command.size(); i++) {
		if (command[i] == '{' && i + 1 < command.size() && command[i + 1] == '}') {
			line += quoted;
			placed = true;
			// Steps past the closing brace.
			i++;
		} else {
			line += command[i];
		}
	}
	return line;
}
