// Keeps a fuzz corpus in the repository as text: one input a line, in
// hexadecimal, in name order.
//   corpus_tool pack DIR FILE    every file of DIR into FILE
//   corpus_tool unpack FILE DIR  every line of FILE into DIR/stored-N
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

static const char HEX[] = "0123456789abcdef";

static int pack(const std::string& dir, const std::string& file)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(dir))
		names.push_back(entry.path().string());
	std::sort(names.begin(), names.end());
	std::ofstream out(file, std::ios::binary | std::ios::trunc);
	for (const std::string& name : names) {
		std::ifstream in(name, std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		std::string line;
		for (unsigned char c : bytes) {
			line += HEX[c >> 4];
			line += HEX[c & 15];
		}
		out << line << '\n';
	}
	return out.good() ? 0 : 1;
}

static int digit(char c)
{
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

static int unpack(const std::string& file, const std::string& dir)
{
	std::ifstream in(file, std::ios::binary);
	if (!in)
		return 1;
	std::filesystem::create_directories(dir);
	std::string line;
	for (int n = 1; std::getline(in, line); n++) {
		std::string bytes;
		for (size_t i = 0; i + 1 < line.size(); i += 2) {
			int high = digit(line[i]), low = digit(line[i + 1]);
			if (high < 0 || low < 0)
				return 1;
			bytes += char(high << 4 | low);
		}
		std::ofstream out(dir + "/stored-" + std::to_string(n), std::ios::binary | std::ios::trunc);
		out << bytes;
		if (!out.good())
			return 1;
	}
	return 0;
}

int main(int argc, char** argv)
{
	std::string verb = argc == 4 ? argv[1] : "";
	if (verb == "pack")
		return pack(argv[2], argv[3]);
	if (verb == "unpack")
		return unpack(argv[2], argv[3]);
	fprintf(stderr, "usage: corpus_tool pack DIR FILE | unpack FILE DIR\n");
	return 2;
}
