/*
 * Turns the command line into an Options value by looking each argument up in one table, whose
 * rows also supply the help text. parseOptions finds a row, settles where its value comes from and
 * hands that to the row's function, which stores it. A malformed command line is not reported
 * here: it comes back in the error fields, which the caller has to check before using the rest.
 * The two queries at the end only read the finished Options.
 */
#include "romquarry/options.h"

#include <cstring>

#include "common/output_name.h"
#include "romquarry/messages.h"

enum OptionPlace {
	FIRST_ONLY, // looked at only as the first argument; ends the reading
	ANYWHERE,
};

enum OptionValue {
	NO_VALUE,
	NEXT_ARGUMENT,           // "-X VALUE"
	NEXT_ARGUMENT_OR_JOINED, // "-X VALUE" or "-XVALUE"
};

// One option: adding an option is adding a row.
struct OptionRow {
	const char* name;
	OptionPlace place;
	OptionValue value;
	const char* missingValue; // the message when the value is missing
	const char* needs;        // and the context line behind it
	// Gets null as the value in a NO_VALUE row, so such a function must not read it.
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

static void addIncludeDir(Options& options, const char* dir)
{
	// Repeats add up in order, whereas a repeated file option keeps only its last path.
	options.includeDirs.push_back(dir);
}

static void setDepsPath(Options& options, const char* path)
{
	// Keeps the pointer, not a copy, so the argument strings must outlive the Options.
	options.depsPath = path;
}

static void setReportPath(Options& options, ReportKind kind, const char* path)
{
	options.reportPaths[kind] = strcmp(path, "-") == 0 ? STANDARD_OUTPUT_PATH : path;
}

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

static void writeIps32(Options& options, const char*)
{
	options.ips32 = true;
}

// The order of the rows is the order of the help lines. A row that takes a value needs both of its
// messages, since parseOptions passes them on as they are.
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
	{"--ips32", ANYWHERE, NO_VALUE, nullptr, nullptr, writeIps32,
	 "    --ips32 - write baserom.ips as an IPS32 patch, for a base ROM used beyond 16 MiB\n"},
};

// The row that `arg` names, and in `joined` the value written into it, or
// null. A whole name wins over a name that only starts the argument.
static const OptionRow* findOption(const char* arg, const char*& joined)
{
	joined = nullptr;
	for (const OptionRow& row : OPTIONS) {
		if (strcmp(arg, row.name) == 0)
			return &row;
	}
	// Reached only without an exact match, so the joined value is never empty: "-Isrc" gives
	// "src", while "-I" alone was found above and leaves it null. "--MDfile" matches no row,
	// because --MD does not take a joined value.
	for (const OptionRow& row : OPTIONS) {
		size_t length = strlen(row.name);
		if (row.value == NEXT_ARGUMENT_OR_JOINED && strncmp(arg, row.name, length) == 0) {
			joined = arg + length;
			return &row;
		}
	}
	return nullptr;
}

Options parseOptions(int argc, char** argv)
{
	// The values follow the order of the fields in Options; the empty braces set every report path
	// to null.
	Options options{ACTION_RUN, {}, nullptr, nullptr, {}, nullptr, false};
	for (int i = 1; i < argc; i++) {
		const char* value;
		const OptionRow* row = findOption(argv[i], value);
		// With "--ips32 --help", the second argument is passed over and the run goes ahead.
		if (!row || (row->place == FIRST_ONLY && i > 1))
			continue;
		if (row->value != NO_VALUE && !value) {
			if (i + 1 == argc) {
				// The action is still ACTION_RUN here, so only the error field tells this result
				// from a good one.
				options.error = row->missingValue;
				options.errorContext = row->needs;
				return options;
			}
			// Taken whatever it looks like: "--MD --ips32" names a file "--ips32" and leaves the
			// option unset.
			value = argv[++i];
		}
		row->apply(options, value);
		// Nothing behind it is looked at, so "--help --MD" gives the help and no error.
		if (row->place == FIRST_ONLY)
			return options;
	}
	return options;
}

void printHelp(FILE* stream)
{
	fputs(HELP_INTRO, stream);
	for (const OptionRow& row : OPTIONS) {
		if (row.help)
			fputs(row.help, stream);
	}
}

bool writesStandardOutput(const Options& options)
{
	// Compares descriptors, not spellings, so a path counts when descriptorNamed gives 1 for it.
	if (options.depsPath && descriptorNamed(options.depsPath) == 1)
		return true;
	for (const char* path : options.reportPaths) {
		if (path && descriptorNamed(path) == 1)
			return true;
	}
	return false;
}

bool reportsAsked(const Options& options)
{
	for (const char* path : options.reportPaths) {
		if (path)
			return true;
	}
	return false;
}
