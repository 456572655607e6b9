#include "romquarry/report/badge.h"

#include "romquarry/report/escape.h"

static const char BADGE_LABEL[] = "base ROM";

static const char BADGE_DONE[] = "brightgreen"; // nothing taken

// The colour of a share below `below` hundredths of a percent, the first
// row that fits winning.
struct BadgeStep {
	Hundredths below;
	const char* colour;
};
static const BadgeStep BADGE_STEPS[] = {
	{100, "green"},        // below 1%
	{1000, "yellowgreen"}, // below 10%
	{2500, "yellow"},      // below 25%
	{5000, "orange"},      // below 50%
};
static const char BADGE_MOST[] = "red";

const char* badgeColour(const ReportTally& taken)
{
	if (taken.bytes == 0)
		return BADGE_DONE;
	for (const BadgeStep& step : BADGE_STEPS) {
		if (taken.percent < step.below)
			return step.colour;
	}
	return BADGE_MOST;
}

bool writeBadge(const ReportInput&, const ReportFigures& figures, FILE* out)
{
	const ReportTally& taken = figures.taken;
	std::string text = "{\"schemaVersion\": 1, \"label\": " + jsonString(BADGE_LABEL) +
	                   ", \"message\": " + jsonString(formatShare(taken.percent) + "%") +
	                   ", \"color\": " + jsonString(badgeColour(taken)) + "}\n";
	return putText(text, out);
}
