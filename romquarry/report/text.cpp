// The report as text for a terminal: a few lines of totals, then tables
// whose number columns are right-aligned and whose path comes last, so that
// the columns stay aligned however long a path is. Paths are shown with
// their control bytes escaped, so that each row is one line and no name
// speaks to the terminal.
#include <algorithm>

#include "common/shown_name.h"

#include "romquarry/report/text.h"

typedef std::vector<std::string> Row;

static std::string hexOffset(uint64_t value)
{
	char text[24];
	snprintf(text, sizeof text, "0x%06llX", (unsigned long long)value);
	return text;
}

// The header and the rows, each column as wide as its widest cell.
static void appendTable(std::string& out, const Row& header, const std::vector<Row>& rows)
{
	std::vector<size_t> widths(header.size());
	for (size_t c = 0; c < header.size(); c++) {
		widths[c] = header[c].size();
		for (const Row& row : rows)
			widths[c] = std::max(widths[c], row[c].size());
	}
	auto appendRow = [&out, &widths](const Row& row) {
		for (size_t c = 0; c + 1 < row.size(); c++) {
			out.append(widths[c] - row[c].size(), ' ');
			out += row[c];
			out += "  ";
		}
		out += row.back();
		out += '\n';
	};
	out += '\n';
	appendRow(header);
	for (const Row& row : rows)
		appendRow(row);
}

static void appendGroups(std::string& out, const char* title, const std::vector<ReportGroup>& groups)
{
	std::vector<Row> rows;
	for (const ReportGroup& group : groups)
		rows.push_back(Row{std::to_string(group.tally.bytes), formatShare(group.tally.percent) + "%",
		                   std::to_string(group.tally.directives), shownName(group.path)});
	if (!rows.empty())
		appendTable(out, Row{"Bytes", "Share", "Directives", title}, rows);
}

bool writeTextReport(const ReportInput& input, const ReportFigures& figures, FILE* out)
{
	const ReportTally& taken = figures.taken;
	std::string text;
	text += "Base ROM       " + shownName(input.romPath) + ", " + std::to_string(input.romSize) + " bytes\n";
	text += "Still taken    " + std::to_string(taken.bytes) + " bytes, " + formatShare(taken.percent) + "% of the ROM\n";
	text += "Directives     " + std::to_string(taken.directives) + "\n";
	text += "Patch records  " + std::to_string(input.records) + "\n";
	appendGroups(text, "Folder", figures.folders);
	appendGroups(text, "Source", figures.sources);
	std::vector<Row> rows;
	for (const ReportLine& line : figures.largest)
		rows.push_back(Row{hexOffset(line.offset), std::to_string(line.size),
		                   shownName((*input.names)[line.file]) + ":" + std::to_string(line.line)});
	if (!rows.empty())
		appendTable(text, Row{"Offset", "Bytes", "Largest spans"}, rows);
	return putText(text, out);
}
