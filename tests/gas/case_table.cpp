/*
 * Turns a case directory into a GasCase and lays its files out for a run. The expect file is read
 * line by line, each keyword filling part of the case; piece lines go to the source named last, so
 * their order in the file is the order of the expected bytes. Contradictory settings are refused
 * once all lines are in. Generated files, the base ROM among them, get bytes computed from their
 * name and size, so expected bytes can be had without storing any.
 */
#include "case_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Base 0 lets the prefix choose: `0x10` is 16, `010` is 8 and `10` is ten. The whole word must be
// used up, so `12k` fails.
static bool readNumber(std::istringstream& in, uint64_t& value)
{
	std::string word;
	if (!(in >> word))
		return false;
	char* end = nullptr;
	value = strtoull(word.c_str(), &end, 0);
	return end != word.c_str() && *end == '\0';
}

// Takes the rest of the line, each byte as a word of two digits: `0d 0A` gives two bytes, `d` or
// `0d0A` fails. No words at all give no bytes.
static bool readHex(std::istringstream& in, std::string& bytes)
{
	std::string word;
	while (in >> word) {
		char* end = nullptr;
		unsigned long byte = strtoul(word.c_str(), &end, 16);
		if (word.size() != 2 || *end != '\0' || byte > 0xFF)
			return false;
		bytes += char(byte);
	}
	return true;
}

// Pieces listed before any `source` line belong to `case.s`, created here on first need. The
// reference holds only until another source is added.
static GasCaseSource& currentSource(GasCase& c)
{
	if (c.sources.empty())
		c.sources.push_back({"case.s", {}});
	return c.sources.back();
}

// One line of the expect file; false when it is not understood.
static bool readLine(const std::string& line, GasCase& c)
{
	std::istringstream in(line);
	std::string key;
	in >> key;
	if (key == "args") {
		std::string word;
		while (in >> word)
			c.args.push_back(word);
		return true;
	}
	if (key == "rom")
		return bool(in >> c.rom) && readNumber(in, c.romSize);
	if (key == "file" || key == "later") {
		GasGeneratedFile f;
		if (!(in >> f.name) || !readNumber(in, f.size))
			return false;
		(key == "file" ? c.files : c.later).push_back(f);
		return true;
	}
	if (key == "source") {
		std::string name;
		if (!(in >> name))
			return false;
		c.sources.push_back({name, {}});
		return true;
	}
	if (key == "span") {
		GasPiece p{GasPiece::ROM, 0, 0, "", ""};
		if (!readNumber(in, p.offset) || !readNumber(in, p.size))
			return false;
		currentSource(c).pieces.push_back(p);
		return true;
	}
	if (key == "other") {
		GasPiece p{GasPiece::OTHER, 0, 0, "", ""};
		if (!(in >> p.file) || !readNumber(in, p.offset) || !readNumber(in, p.size))
			return false;
		currentSource(c).pieces.push_back(p);
		return true;
	}
	if (key == "ascii" || key == "hex") {
		GasPiece p{GasPiece::TEXT, 0, 0, "", ""};
		// The text starts after `ascii` and one space, six characters, and is not split into
		// words, so `ascii a  b` keeps both inner spaces. A bare `ascii` gives an empty piece.
		if (key == "ascii")
			p.text = line.size() > 6 ? line.substr(6) : "";
		else if (!readHex(in, p.text))
			return false;
		currentSource(c).pieces.push_back(p);
		return true;
	}
	if (key == "warns") {
		std::string at;
		if (!(in >> at))
			return false;
		c.warnsAt.push_back(at);
		return true;
	}
	if (key == "fails")
		return bool(in >> c.failsAt);
	if (key == "assembler") {
		std::string verdict;
		in >> verdict;
		c.assemblerPasses = verdict == "passes";
		return verdict == "passes" || verdict == "fails";
	}
	if (key == "stdin") {
		c.standardInput = true;
		return true;
	}
	if (key == "preprocess") {
		// The command is the rest of the line with its spaces kept; only the blanks before it are
		// dropped.
		std::getline(in >> std::ws, c.preprocess);
		return !c.preprocess.empty();
	}
	if (key == "prep") {
		std::string what;
		in >> what;
		c.globalLabels = what == "global-labels";
		return c.globalLabels;
	}
	return false;
}

bool readGasCase(const std::string& dir, GasCase& c, std::string& error)
{
	// A reused `c` would otherwise keep the sources and flags of the case before.
	c = GasCase();
	c.dir = dir;
	c.name = fs::path(dir).filename().string();
	std::ifstream in(dir + "/expect");
	if (!in) {
		error = dir + "/expect: cannot be read";
		return false;
	}
	std::string line;
	for (int number = 1; std::getline(in, line); number++) {
		size_t start = line.find_first_not_of(" \t");
		if (start == std::string::npos || line[start] == '#')
			continue;
		// Indentation is cut off here because the `ascii` keyword counts its text from the start
		// of the line.
		if (!readLine(line.substr(start), c)) {
			error = dir + "/expect:" + std::to_string(number) + ": not understood: " + line;
			return false;
		}
	}
	// A case without `source` or piece lines still gets `case.s`, so `sources` is never empty
	// after a successful read.
	currentSource(c);
	if (c.standardInput && c.sources.size() != 1) {
		error = dir + "/expect: \"stdin\" with more than one source";
		return false;
	}
	if (c.standardInput && !c.preprocess.empty()) {
		error = dir + "/expect: \"stdin\" with \"preprocess\"";
		return false;
	}
	// The verdict only qualifies an expected failure of the reader; without `fails` the assembler
	// has to succeed anyway.
	if (c.failsAt.empty() && c.assemblerPasses) {
		error = dir + "/expect: \"assembler passes\" without \"fails\"";
		return false;
	}
	return true;
}

std::vector<std::string> gasCaseNames(const std::string& tableDir)
{
	std::vector<std::string> names;
	// With the error code, a directory that cannot be opened gives an empty list rather than an
	// exception.
	std::error_code ec;
	for (const fs::directory_entry& entry : fs::directory_iterator(tableDir, ec))
		if (entry.is_directory())
			names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

// The name is hashed into a seed, and byte i is the top byte of a mix of the seed and i alone. A
// shorter file is thus the start of a longer one of the same name. The arithmetic relies on
// unsigned 64-bit wraparound.
std::string patternBytes(const std::string& name, uint64_t size)
{
	uint64_t seed = 14695981039346656037ull;
	for (unsigned char ch : name)
		seed = (seed ^ ch) * 1099511628211ull;
	std::string bytes(size, '\0');
	for (uint64_t i = 0; i < size; i++) {
		uint64_t x = seed + i * 0x9E3779B97F4A7C15ull;
		x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
		x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
		bytes[i] = char((x ^ (x >> 31)) >> 56);
	}
	return bytes;
}

std::vector<std::pair<uint64_t, uint64_t>> gasCaseSpans(const GasCase& c)
{
	std::vector<std::pair<uint64_t, uint64_t>> spans;
	for (const GasCaseSource& source : c.sources)
		for (const GasPiece& p : source.pieces)
			if (p.kind == GasPiece::ROM)
				spans.emplace_back(p.offset, p.size);
	return spans;
}

static bool writeGenerated(const std::string& root, const GasGeneratedFile& f, std::string& error)
{
	fs::path path = fs::path(root) / f.name;
	std::error_code ec;
	fs::create_directories(path.parent_path(), ec);
	std::ofstream out(path, std::ios::binary);
	std::string bytes = patternBytes(f.name, f.size);
	out.write(bytes.data(), std::streamsize(bytes.size()));
	// Flushing before the check brings out errors still held back by buffering; a failed open, or
	// a directory that could not be made, shows here too.
	if (!out.flush()) {
		error = path.string() + ": cannot be written";
		return false;
	}
	return true;
}

// The copy comes first, so generated files replace copied ones of the same name. `expect` is
// removed as it is no input of the case.
bool layOutGasCase(const GasCase& c, const std::string& root, bool withLater, std::string& error)
{
	std::error_code ec;
	fs::copy(c.dir, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
	if (ec) {
		error = c.dir + ": cannot be copied: " + ec.message();
		return false;
	}
	fs::remove(fs::path(root) / "expect", ec);
	if (!writeGenerated(root, {c.rom, c.romSize}, error))
		return false;
	for (const GasGeneratedFile& f : c.files)
		if (!writeGenerated(root, f, error))
			return false;
	if (withLater)
		for (const GasGeneratedFile& f : c.later)
			if (!writeGenerated(root, f, error))
				return false;
	return true;
}

// The cast is needed because isalpha and isdigit are undefined for negative char values.
static bool isSymbolChar(char ch, bool first)
{
	return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '$' ||
	       (!first && std::isdigit(static_cast<unsigned char>(ch)));
}

std::string expandGlobalLabels(const std::string& source)
{
	std::istringstream in(source);
	std::string out, line;
	while (std::getline(in, line)) {
		size_t start = line.find_first_not_of(" \t");
		size_t end = start;
		while (end != std::string::npos && end < line.size() && isSymbolChar(line[end], end == start))
			end++;
		// `foo:: .word 1` becomes `.global foo; foo: .word 1`. It stays on one line so that line
		// numbers in messages still match the source; `foo:` is left alone.
		if (start != std::string::npos && end > start && line.compare(end, 2, "::") == 0) {
			std::string name = line.substr(start, end - start);
			line = line.substr(0, start) + ".global " + name + "; " + name + ":" + line.substr(end + 2);
		}
		out += line + "\n";
	}
	return out;
}
