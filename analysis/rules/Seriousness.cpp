#include "rules/Seriousness.h"

namespace corvane::analysis {
namespace {

// Lower bounds of SI, VSI and MSI; anything above the limit and below SI is
// minor. A zero bound means the class does not exist for the rule.
struct Bands {
    Time si, vsi, msi;
};

Seriousness InBands(Time measured, Bands b) {
    if (b.msi && measured >= b.msi) return Seriousness::MSI;
    if (measured >= b.vsi) return Seriousness::VSI;
    if (measured >= b.si) return Seriousness::SI;
    return Seriousness::MI;
}

constexpr Time h = kHour, m = kMinute;

}  // namespace

Seriousness Classify(Rule rule, Time measured, Time limit) {
    if (measured <= limit) return Seriousness::Unclassified;
    switch (rule) {
        // 2016/403 Annex I: daily driving without (9 h) and with (10 h) the
        // extension; weekly 56 h; two weeks 90 h; driving before a break.
        case Rule::DailyDriving:
            return limit <= 9 * h ? InBands(measured, {10 * h, 11 * h, 13 * h + 30 * m})
                                  : InBands(measured, {11 * h, 12 * h, 15 * h});
        case Rule::WeeklyDriving: return InBands(measured, {60 * h, 65 * h, 70 * h});
        case Rule::FortnightlyDriving: return InBands(measured, {100 * h, 105 * h, 112 * h + 30 * m});
        case Rule::Break: return InBands(measured, {5 * h, 6 * h, 0});
        default: return Seriousness::Unclassified;
    }
}

}  // namespace corvane::analysis
