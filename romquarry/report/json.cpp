// The report as one JSON object, laid out one array element a line.
#include "romquarry/report/escape.h"
#include "romquarry/report/json.h"

// `"key": [` the items, one a line, `]`.
static void appendArray(std::string& out, const char* key, const std::vector<std::string>& items)
{
	out += "  \"" + std::string(key) + "\": [";
	// The separator goes before each item, never after the last, since JSON allows no trailing
	// comma; an empty list closes on the same line as "[]".
	for (size_t i = 0; i < items.size(); i++)
		out += (i == 0 ? "\n    " : ",\n    ") + items[i];
	out += items.empty() ? "]" : "\n  ]";
}

// Each group becomes one complete object on one line. Its percent is written without quotes
// because formatShare's "12.34" is already a JSON number, while the path goes through jsonString
// to be quoted.
static std::vector<std::string> groupItems(const std::vector<ReportGroup>& groups)
{
	std::vector<std::string> items;
	for (const ReportGroup& group : groups)
		items.push_back("{\"path\": " + jsonString(group.path) + ", \"bytes\": " + std::to_string(group.tally.bytes) +
		                ", \"percent\": " + formatShare(group.tally.percent) +
		                ", \"directives\": " + std::to_string(group.tally.directives) + "}");
	return items;
}

// The whole object is built in memory and written by a single putText, whose result is the only
// failure reported.
bool writeJsonReport(const ReportInput& input, const ReportFigures& figures, FILE* out)
{
	const ReportTally& taken = figures.taken;
	std::string text = "{\n";
	text += "  \"rom\": {\"path\": " + jsonString(input.romPath) + ", \"size\": " + std::to_string(input.romSize) + "},\n";
	text += "  \"taken\": {\"bytes\": " + std::to_string(taken.bytes) + ", \"percent\": " + formatShare(taken.percent) +
	        ", \"directives\": " + std::to_string(taken.directives) + ", \"records\": " + std::to_string(input.records) + "},\n";
	appendArray(text, "folders", groupItems(figures.folders));
	text += ",\n";
	appendArray(text, "sources", groupItems(figures.sources));
	text += ",\n";
	std::vector<std::string> largest;
	// Each line's file is an index into the names of the input, so figures must come from this
	// same input.
	for (const ReportLine& line : figures.largest)
		largest.push_back("{\"file\": " + jsonString((*input.names)[line.file]) +
		                  ", \"line\": " + std::to_string(line.line) + ", \"offset\": " + std::to_string(line.offset) +
		                  ", \"size\": " + std::to_string(line.size) + "}");
	// The last member, so no comma follows it.
	appendArray(text, "largest", largest);
	text += "\n}\n";
	return putText(text, out);
}
