#include "romquarry/report/badge.h"

#include "romquarry/report/escape.h"

static const char BADGE_LABEL[] = "base ROM";

// The colour of a share below `below` hundredths of a percent, the first
// row that fits winning; a share of 0, nothing left, is the last step.
struct BadgeStep {
	Hundredths below;
	const char* colour;
};
static const BadgeStep BADGE_STEPS[] = {
	{1, "brightgreen"},    // 0.00%: nothing taken
	{100, "green"},        // below 1%
	{1000, "yellowgreen"}, // below 10%
	{2500, "yellow"},      // below 25%
	{5000, "orange"},      // below 50%
};
static const char BADGE_MOST[] = "red";

const char* badgeColour(Hundredths share)
{
	for (const BadgeStep& step : BADGE_STEPS) {
		if (share < step.below)
			return step.colour;
	}
	return BADGE_MOST;
}

bool writeBadge(const ReportInput&, const ReportFigures& figures, FILE* out)
{
	Hundredths share = figures.taken.percent;
	std::string text = "{\"schemaVersion\": 1, \"label\": " + jsonString(BADGE_LABEL) +
	                   ", \"message\": " + jsonString(formatShare(share) + "%") +
	                   ", \"color\": " + jsonString(badgeColour(share)) + "}\n";
	return putText(text, out);
}
