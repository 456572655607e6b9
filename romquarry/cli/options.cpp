/*
 * Turns the program's arguments into an Options value by looking each one up in a table, which
 * also supplies the help text. parseOptions walks the arguments once, asks findOption for the row,
 * settles where the value comes from and calls the row's apply function to store it; arguments
 * without a row are held as sources or as an unknown option. Since --gas may come anywhere, what
 * depends on it is settled only behind the loop. A missing value is not printed here but returned
 * in the error fields. Many results are pointers into argv, which must outlive them.
 */
#include "romquarry/cli/options.h"

#include <cstring>

#include "romquarry/messages/messages.h"

enum OptionPlace {
	FIRST_ONLY, // looked at only as the first argument; ends the reading
	ANYWHERE,
};

// How a row gets its value. findOption uses it to tell which names may match as a mere prefix of
// the argument, parseOptions to tell whether the next argument is to be taken.
enum OptionValue {
	NO_VALUE,
	NEXT_ARGUMENT,           // "-X VALUE"
	NEXT_ARGUMENT_OR_JOINED, // "-X VALUE" or "-XVALUE"
	JOINED,                  // "-X" followed by anything, in the same argument
	LISTING,                 // "-a" followed by letters of LISTING_LETTERS, then "=FILE" or nothing
};

// The assembler's listing options: -a[cdghlmns]*[=FILE].
static const char LISTING_LETTERS[] = "cdghlmns";

// One option: adding an option is adding a row.
struct OptionRow {
	// In rows of the "--name=VALUE" kind the "=" belongs to the name, so that the value starts
	// right behind it: "--hash-size=7" leaves "7".
	const char* name;
	OptionPlace place;
	OptionValue value;
	// Must not be null in a row that can take the next argument: it is copied to options.error,
	// where null means that nothing went wrong.
	const char* missingValue; // the message when the value is missing
	const char* needs;        // and the context line behind it
	// Called once for each time the option is met; a NO_VALUE row gets null as the value.
	void (*apply)(Options& options, const char* value);
	const char* help; // its line in the help text, or null for none
};

static void askForHelp(Options& options, const char*)
{
	options.action = ACTION_HELP;
}

static void askForVersion(Options& options, const char*)
{
	options.action = ACTION_VERSION;
}

// Repeated uses add up, each directory copied behind the ones before it.
static void addIncludeDir(Options& options, const char* dir)
{
	options.includeDirs.push_back(dir);
}

// Only the pointer is kept, and a repeated option replaces the earlier path. A "-" is stored as it
// stands here, unlike in setReportPath.
static void setDepsPath(Options& options, const char* path)
{
	options.depsPath = path;
}

// Shared by the four report options, each with a slot of its own, so they can be combined; the
// same option given twice keeps the last path. STANDARD_OUTPUT_PATH is a static array in a header,
// so each source file that includes it has its own copy: compare such a path by its text, not by
// its address.
static void setReportPath(Options& options, ReportKind kind, const char* path)
{
	options.reportPaths[kind] = strcmp(path, "-") == 0 ? STANDARD_OUTPUT_PATH : path;
}

// The apply function of a row has no parameter for the kind of report, hence one small function
// for each kind.
static void setTextReportPath(Options& options, const char* path)
{
	setReportPath(options, REPORT_TEXT, path);
}

static void setJsonReportPath(Options& options, const char* path)
{
	setReportPath(options, REPORT_JSON, path);
}

static void setMapPath(Options& options, const char* path)
{
	setReportPath(options, REPORT_MAP, path);
}

static void setBadgePath(Options& options, const char* path)
{
	setReportPath(options, REPORT_BADGE, path);
}

static void writeIps32(Options& options, const char*)
{
	options.ips32 = true;
}

// Only notes the flag. parseOptions acts on it after the last argument, so sources and options in
// front of --gas count as much as those behind it.
static void readAsAssembler(Options& options, const char*)
{
	options.gas = true;
}

static void setRomPath(Options& options, const char* path)
{
	options.romPath = path;
}

static void setPatchPath(Options& options, const char* path)
{
	options.patchPath = path;
}

static void setScriptPath(Options& options, const char* path)
{
	options.scriptPath = path;
}

// Serves both the "--defsym" and the "--defsym=" row. The definition is kept as written; whether
// it has the form SYM=VALUE is not checked here.
static void addDefsym(Options& options, const char* definition)
{
	options.defsyms.push_back(definition);
}

// Stored whether or not --gas has been seen yet; parseOptions drops it at the end if --gas never
// came.
static void setPreprocess(Options& options, const char* command)
{
	options.preprocess = command;
}

static void setFatalWarnings(Options& options, const char*)
{
	options.fatalWarnings = true;
}

// An assembler option that cannot change which bytes an .incbin takes.
static void ignore(Options&, const char*) {}

// The order of the rows matters twice: printHelp prints the help lines in it, and among names that
// match as a prefix the first row wins. An option that takes its value both as the next argument
// and behind "=" needs two rows, one with the "=" in its name. Ignored options need rows too,
// since with --gas an option without one is reported as unknown.
static const OptionRow OPTIONS[] = {
	{"-h", FIRST_ONLY, NO_VALUE, nullptr, nullptr, askForHelp, "    -h - show this message and exit\n"},
	{"--help", FIRST_ONLY, NO_VALUE, nullptr, nullptr, askForHelp, "    --help - show this message and exit\n"},
	{"--version", FIRST_ONLY, NO_VALUE, nullptr, nullptr, askForVersion,
	 "    --version - show the version and exit\n"},
	{"-I", ANYWHERE, NEXT_ARGUMENT_OR_JOINED, MSG_MISSING_INCLUDE_DIR, NEEDS_INCLUDE_DIR, addIncludeDir,
	 "    -I DIR - look for .include files in DIR too, after the project root (repeatable)\n"},
	{"--MD", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_DEPS_FILE, NEEDS_DEPS_FILE, setDepsPath,
	 "    --MD FILE - also write the files that baserom.ips depends on to FILE, as a make rule\n"},
	{"--report", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_REPORT_FILE, NEEDS_REPORT_FILE, setTextReportPath,
	 "    --report FILE - also write how much the build still takes from baserom.gba to FILE (- for stdout)\n"},
	{"--report-json", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_JSON_FILE, NEEDS_JSON_FILE, setJsonReportPath,
	 "    --report-json FILE - also write that report to FILE as JSON (- for stdout)\n"},
	{"--map", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_MAP_FILE, NEEDS_MAP_FILE, setMapPath,
	 "    --map FILE - also draw baserom.gba to FILE as an SVG map of what the build still takes\n"},
	{"--badge", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_BADGE_FILE, NEEDS_BADGE_FILE, setBadgePath,
	 "    --badge FILE - also write the share still taken from baserom.gba to FILE as a badge's JSON (- for stdout)\n"},
	{"--ips32", ANYWHERE, NO_VALUE, nullptr, nullptr, writeIps32,
	 "    --ips32 - write baserom.ips as an IPS32 patch, for a base ROM used beyond 16 MiB\n"},
	{"--rom", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_ROM_FILE, NEEDS_ROM_FILE, setRomPath,
	 "    --rom FILE - the base ROM is FILE instead of baserom.gba\n"},
	{"-o", ANYWHERE, NEXT_ARGUMENT_OR_JOINED, MSG_MISSING_PATCH_FILE, NEEDS_PATCH_FILE, setPatchPath,
	 "    -o FILE - write the patch to FILE instead of baserom.ips\n"},
	{"-T", ANYWHERE, NEXT_ARGUMENT_OR_JOINED, MSG_MISSING_SCRIPT_FILE, NEEDS_SCRIPT_FILE, setScriptPath,
	 "    -T FILE - read the linker script FILE instead of ld_script.txt\n"},
	{"--gas", ANYWHERE, NO_VALUE, nullptr, nullptr, readAsAssembler,
	 "    --gas [SOURCE]... - read SOURCEs (without any, those the linker script places; - is standard input)"
	 " as the GNU assembler does\n"},
	{"--preprocess", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_PREPROCESS, NEEDS_PREPROCESS, setPreprocess,
	 "    --preprocess COMMAND - with --gas, read each SOURCE from the output of COMMAND, run by /bin/sh -c with {}"
	 " standing for the source (without {}, the source is its standard input)\n"},
	{"--defsym", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_DEFSYM, NEEDS_DEFSYM, addDefsym,
	 "    --defsym SYM=VALUE - with --gas, define SYM as the assembler does (repeatable)\n"},
	{"--fatal-warnings", ANYWHERE, NO_VALUE, nullptr, nullptr, setFatalWarnings,
	 "    --fatal-warnings - with --gas, end the run at the assembler's warnings about a base-ROM statement\n"},
	{"--defsym=", ANYWHERE, JOINED, nullptr, nullptr, addDefsym, nullptr},
	{"-m", ANYWHERE, JOINED, nullptr, nullptr, ignore,
	 "    -m..., -g, -W, -w, -R, -L, -k, -v, -a[cdghlmns][=FILE], ... - with --gas, the assembler's options that"
	 " cannot change an .incbin (the manual lists them), taken and ignored\n"},
	{"-EL", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-EB", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-g", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-2", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-3", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-4", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-5", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gstabs", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gstabs+", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-W", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-w", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--no-warn", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--warn", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-a", ANYWHERE, LISTING, nullptr, nullptr, ignore, nullptr},
	{"-R", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-L", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--keep-locals", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--no-pad-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-no-pad-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-k", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-v", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-version", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-D", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-J", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-X", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-Z", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-nocpp", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gen-debug", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--execstack", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--noexecstack", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--sectname-subst", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--gsframe", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--reduce-memory-overheads", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--statistics", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--strip-local-absolute", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--traditional-format", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--fix-v4bx", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--fdpic", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--compress-debug-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--nocompress-debug-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-2", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-3", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-4", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-5", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-sections", ANYWHERE, NO_VALUE, nullptr, nullptr, ignore, nullptr},
	{"--compress-debug-sections=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	// These take a value, as the next argument or behind "=".
	{"--debug-prefix-map", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--debug-prefix-map=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--size-check", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--size-check=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--elf-stt-common", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--elf-stt-common=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--generate-missing-build-notes", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--generate-missing-build-notes=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--hash-size", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--hash-size=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--gdwarf-cie-version", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--gdwarf-cie-version=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"-gdwarf-cie-version", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"-gdwarf-cie-version=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--multibyte-handling", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--multibyte-handling=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--listing-lhs-width", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--listing-lhs-width=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--listing-lhs-width2", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--listing-lhs-width2=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--listing-rhs-width", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--listing-rhs-width=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
	{"--listing-cont-lines", ANYWHERE, NEXT_ARGUMENT, MSG_MISSING_OPTION_VALUE, NEEDS_OPTION_VALUE, ignore, nullptr},
	{"--listing-cont-lines=", ANYWHERE, JOINED, nullptr, nullptr, ignore, nullptr},
};

// Whether `rest`, what follows "-a", is listing letters and "=FILE" or nothing.
static bool isListing(const char* rest)
{
	// Skips the longest run of listing letters; what stops it decides. For "-ahls=out.lst" the
	// rest is "hls=out.lst", three letters are skipped and "=" is accepted; for "-axy" none are
	// skipped and "x" is refused.
	rest += strspn(rest, LISTING_LETTERS);
	return *rest == '\0' || *rest == '=';
}

// The row that `arg` names, and in `joined` the value written into it, or
// null. A whole name wins over a name that only starts the argument.
static const OptionRow* findOption(const char* arg, const char*& joined)
{
	// The caller passes an uninitialized pointer, so it is set before any return. Null says that
	// no value was written into the argument.
	joined = nullptr;
	// Whole names need a pass of their own: "-o" alone must leave `joined` null, so that the next
	// argument is taken. The prefix pass would match it as well, but with an empty string as its
	// value.
	for (const OptionRow& row : OPTIONS) {
		if (strcmp(arg, row.name) == 0)
			return &row;
	}
	// Only rows whose kind allows a joined value can match here: "-oout.ips" matches "-o" and
	// leaves "out.ips", while "-gx" does not match "-g", a NO_VALUE row.
	for (const OptionRow& row : OPTIONS) {
		size_t length = strlen(row.name);
		bool prefixed = row.value == NEXT_ARGUMENT_OR_JOINED || row.value == JOINED ||
		                (row.value == LISTING && isListing(arg + length));
		if (prefixed && strncmp(arg, row.name, length) == 0) {
			joined = arg + length;
			return &row;
		}
	}
	return nullptr;
}

// Check `error` first in the result: after a missing value the action is still ACTION_RUN, and the
// fields hold just what was read up to that point.
Options parseOptions(int argc, char** argv)
{
	Options options;
	// Held back until the loop is over, because only then is it known whether --gas makes it
	// matter.
	const char* unknown = nullptr;
	for (int i = 1; i < argc; i++) {
		const char* value;
		const OptionRow* row = findOption(argv[i], value);
		if (!row) {
			// "-" alone is standard input, a source like any other.
			if (argv[i][0] == '-' && argv[i][1] != '\0') {
				// The first unknown option is the one kept; later ones do not replace it.
				if (!unknown)
					unknown = argv[i];
			} else {
				options.sources.push_back(argv[i]);
			}
			continue;
		}
		// Further on, -h, --help and --version are skipped without effect, and they count neither
		// as sources nor as unknown options, even with --gas.
		if (row->place == FIRST_ONLY && i > 1)
			continue;
		// A value joined to the option wins, and the next argument is then left for the next
		// round.
		if ((row->value == NEXT_ARGUMENT || row->value == NEXT_ARGUMENT_OR_JOINED) && !value) {
			// Nothing follows the option. This return skips the --gas step at the end, so
			// unknownOption stays null and sources may still hold arguments even without --gas.
			if (i + 1 == argc) {
				options.error = row->missingValue;
				options.errorContext = row->needs;
				return options;
			}
			// The next argument is taken whatever it looks like: "--rom --gas" makes "--gas" the
			// ROM's path and does not turn --gas on. Moving `i` on keeps it from being read again
			// as an option or source.
			value = argv[++i];
		}
		row->apply(options, value);
		// What follows is not even looked at, so "--help --rom" shows no complaint about the
		// missing file.
		if (row->place == FIRST_ONLY)
			return options;
	}
	// Without --gas other arguments are ignored, as they always were.
	// Nor is --preprocess read without it.
	if (options.gas) {
		// Stays null when every option had a row.
		options.unknownOption = unknown;
	} else {
		// Only these two are reset; defsyms and fatalWarnings keep what was read.
		options.sources.clear();
		options.preprocess = nullptr;
	}
	return options;
}

void printHelp(FILE* stream)
{
	fputs(HELP_INTRO, stream);
	// Rows without a help line are those that another line covers, such as "--defsym=" by
	// "--defsym" and most ignored options by the line of "-m".
	for (const OptionRow& row : OPTIONS) {
		if (row.help)
			fputs(row.help, stream);
	}
}

bool reportsAsked(const Options& options)
{
	// Goes over all the slots, so the badge counts as well as the reports and the map.
	for (const char* path : options.reportPaths) {
		if (path)
			return true;
	}
	return false;
}
