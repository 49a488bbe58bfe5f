#pragma once
// The report as A4 pages, drawn with Qt's PDF writer: per driver the day
// charts with their totals, the findings, the week view and the data
// integrity; then the legend and the signature lines. Needs no display:
// without a running Qt application one is made on the offscreen platform.
#include <ostream>

#include "report/Report.h"

namespace corvane::analysis {

void WritePdf(const Report& report, const LocalZone& zone, std::ostream& out);

}  // namespace corvane::analysis
