// A command line with a source's path put in, as /bin/sh reads it.
#ifndef ROMQUARRY_PREPROCESS_QUOTE_H
#define ROMQUARRY_PREPROCESS_QUOTE_H

#include <string>

// `text` in single quotes for the shell, each quote in it written '\''.
std::string shellQuoted(const std::string& text);

// `command` with every "{}" replaced by `path`, quoted for the shell; false
// in `placed` where it holds none (the source then goes to its standard
// input).
std::string commandFor(const std::string& command, const std::string& path, bool& placed);

#endif
