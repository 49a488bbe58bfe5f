#pragma once
// The report formats. Times are shown in the zone the report was built for.
#include <ostream>
#include <string_view>

#include "report/Report.h"

namespace corvane::analysis {

// One line per day, a block per driver: readable on a terminal.
void WriteText(const Report& report, const LocalZone& zone, std::ostream& out);
// One row per driver and day; durations in minutes.
void WriteCsv(const Report& report, const LocalZone& zone, std::ostream& out);
// Timeline, days, weekly totals and findings per driver.
void WriteJson(const Report& report, const LocalZone& zone, std::ostream& out);
// One self-contained page with an activity chart per day; printable on A4.
void WriteHtml(const Report& report, const LocalZone& zone, std::ostream& out);

enum class ReportFormat { Text, Csv, Json, Html };
void WriteReport(ReportFormat format, const Report& report, const LocalZone& zone, std::ostream& out);

}  // namespace corvane::analysis
