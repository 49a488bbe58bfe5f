/*
 * Holds the seriousness bands per rule and limit and classes a measured value against them. A
 * row's below flag marks rules breached by falling short, such as rests, rather than by exceeding;
 * si, vsi and msi are the band thresholds, and 0 means the band is absent. Classify uses the first
 * row whose rule and limit both match exactly, so a limit not in the table, or a rule without a
 * row, gives Unclassified.
 */
#include "rules/Seriousness.h"

namespace corvane::analysis {
namespace {

constexpr Time h = kHour, m = kMinute;

// The late weekly rest row uses 147 h plus one second as its SI threshold, so SI starts only past
// 3 h late.
constexpr SeriousnessRow kTable[] = {
    {Rule::DailyDriving, 9 * h, false, 10 * h, 11 * h, 13 * h + 30 * m, "Art. 6(1) daily driving 9 h, extension not allowed"},
    {Rule::DailyDriving, 10 * h, false, 11 * h, 12 * h, 15 * h, "Art. 6(1) extended daily driving 10 h"},
    {Rule::WeeklyDriving, 56 * h, false, 60 * h, 65 * h, 70 * h, "Art. 6(2) weekly driving 56 h"},
    {Rule::FortnightlyDriving, 90 * h, false, 100 * h, 105 * h, 112 * h + 30 * m, "Art. 6(3) driving in two weeks 90 h"},
    {Rule::Break, 4 * h + 30 * m, false, 5 * h, 6 * h, 0, "Art. 7 driving before a break 4 h 30"},
    {Rule::DailyRest, 11 * h, true, 10 * h, 8 * h + 30 * m, 0, "Art. 8(2) daily rest 11 h, reduction not allowed"},
    {Rule::DailyRest, 9 * h, true, 8 * h, 7 * h, 0,
     "Art. 8(2) reduced daily rest 9 h, second part of a split rest 9 h, Art. 8(5) multi-manning 9 h"},
    {Rule::WeeklyRestsInTwoWeeks, 45 * h, true, 42 * h, 36 * h, 0, "Art. 8(6) weekly rest 45 h, reduction not allowed"},
    {Rule::WeeklyRestsInTwoWeeks, 24 * h, true, 22 * h, 20 * h, 0, "Art. 8(6) reduced weekly rest 24 h"},
    {Rule::WeeklyRestLate, 144 * h, false, 147 * h + 1, 156 * h, 0,
     "Art. 8(6) weekly rest later than six 24-hour periods: SI over 3 h late, VSI from 12 h"},
};

}  // namespace

std::span<const SeriousnessRow> SeriousnessTable() { return kTable; }

Seriousness Classify(Rule rule, Time measured, Time limit) {
    for (const SeriousnessRow& r : kTable) {
        if (r.rule != rule || r.limit != limit) continue;
        if (r.below) {
            // Shortfall rows: for daily rest with a limit of 11 h, 10 h 30 is MI, 9 h 30 is SI and
            // 8 h is VSI.
            if (measured >= limit) return Seriousness::Unclassified;
            if (r.vsi && measured < r.vsi) return Seriousness::VSI;
            return measured < r.si ? Seriousness::SI : Seriousness::MI;
        }
        if (measured <= limit) return Seriousness::Unclassified;
        // Excess rows, checked from the most serious band down: for daily driving with a limit of
        // 9 h, 12 h reaches 11 h but not 13 h 30, so it is VSI.
        if (r.msi && measured >= r.msi) return Seriousness::MSI;
        if (r.vsi && measured >= r.vsi) return Seriousness::VSI;
        return measured >= r.si ? Seriousness::SI : Seriousness::MI;
    }
    return Seriousness::Unclassified;
}

}  // namespace corvane::analysis
