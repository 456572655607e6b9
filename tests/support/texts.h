// What the programs print in every run of a kind, as the program tests
// expect it byte for byte: the banners, the help, the line of a written
// patch, the message of a run without hunks. ROMTOOLS_VERSION is the
// project's version, as the build passes it to the program tests.
#ifndef TESTS_SUPPORT_TEXTS_H
#define TESTS_SUPPORT_TEXTS_H

#include <string>

inline const std::string QUARRY_SPLASH = "IPS patch creator for undisassembled data\nromquarry " ROMTOOLS_VERSION "\n\n";
inline const std::string SPLICE_SPLASH = "Small IPS patch utility\nromsplice " ROMTOOLS_VERSION "\n\n";

inline const std::string QUARRY_HELP =
	"romquarry\n"
	"This utility is meant to be run with no arguments in the project root of a NORVEL AGB disassembly.\n"
	"baserom.gba and ld_script.txt are required files which must be present in the project root.\n"
	"ld_script.txt is a GNU linker script. For more details, see\n"
	"https://sourceware.org/binutils/docs/ld/Scripts.html.\n"
	"All ELF targets in the linker script with Makefile rules \"%.o: %.s\" must have their sources present\n"
	"at the indicated paths relative to the project root.\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n"
	"    -I DIR - look for .include files in DIR too, after the project root (repeatable)\n"
	"    --MD FILE - also write the files that baserom.ips depends on to FILE, as a make rule\n"
	"    --report FILE - also write how much the build still takes from baserom.gba to FILE (- for stdout)\n"
	"    --report-json FILE - also write that report to FILE as JSON (- for stdout)\n"
	"    --map FILE - also draw baserom.gba to FILE as an SVG map of what the build still takes\n"
	"    --badge FILE - also write the share still taken from baserom.gba to FILE as a badge's JSON (- for stdout)\n"
	"    --ips32 - write baserom.ips as an IPS32 patch, for a base ROM used beyond 16 MiB\n"
	"    --rom FILE - the base ROM is FILE instead of baserom.gba\n"
	"    -o FILE - write the patch to FILE instead of baserom.ips\n"
	"    -T FILE - read the linker script FILE instead of ld_script.txt\n"
	"    --gas [SOURCE]... - read SOURCEs (without any, those the linker script places; - is standard input) as the "
	"GNU assembler does\n"
	"    --preprocess COMMAND - with --gas, read each SOURCE from the output of COMMAND, run by /bin/sh -c with {} "
	"standing for the source (without {}, the source is its standard input)\n"
	"    --defsym SYM=VALUE - with --gas, define SYM as the assembler does (repeatable)\n"
	"    --fatal-warnings - with --gas, end the run at the assembler's warnings about a base-ROM statement\n"
	"    -m..., -g, -W, -w, -R, -L, -k, -v, -a[cdghlmns][=FILE], ... - with --gas, the assembler's options that "
	"cannot change an .incbin (the manual lists them), taken and ignored\n\n";
inline const std::string SPLICE_HELP =
	"romsplice [-h] ROM PATCH OUT\n"
	"\n"
	"    ROM - input ROM file\n"
	"    PATCH - IPS patch file to apply\n"
	"    OUT - path to write patched ROM\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n\n";

// After the banner, the line of a run that wrote its patch, and the message
// of one that found no directive for the base ROM `rom`.
inline const std::string CREATED = "IPS file created at baserom.ips\n\n";
inline std::string noHunks(const std::string& rom)
{
	return "No " + rom + " hunks found!\n"
	       "If there are " + rom + " hunks in this project,\n"
	       "please ping Tobrin on the norvel discord,\n"
	       "channel #tessel-help.\n\n";
}
inline const std::string NO_HUNKS = noHunks("baserom.gba");

#endif
