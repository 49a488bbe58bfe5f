/*
 * Turns one day's two-byte activity change words into timed periods. Decode splits a word into its
 * bit fields. AppendDayPeriods walks the words in order and lets each change last until the next
 * word's minute, or the last one until the day's lastEnd. Card-out words become manual or Unknown
 * periods only when cardOutIsUnknown is set, and word faults add at most one problem of each kind
 * per day.
 */
#include "input/ActivityWords.h"

#include <algorithm>

namespace corvane::analysis {

ActivityWord ActivityWord::Decode(std::uint16_t word) {
    ActivityWord w;
    w.slot = (word >> 15) & 1;
    w.drivingStatus = (word >> 14) & 1;
    w.cardOut = (word >> 13) & 1;
    w.activity = static_cast<Activity>((word >> 11) & 3);
    w.minute = word & 0x7FF;
    return w;
}

void AppendDayPeriods(const DayWords& day, std::vector<Period>& out, std::vector<DataProblem>& problems,
                      const std::string& source, bool cardOutIsUnknown) {
    constexpr int kMinutesPerDay = 1440;
    bool backwards = false, tooLong = false;
    const auto& words = day.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const ActivityWord w = ActivityWord::Decode(words[i]);
        // A change at minute 1440 or later yields no period, but the change before it still ends
        // at 24:00.
        if (w.minute >= kMinutesPerDay) {
            tooLong = true;
            continue;
        }
        const Time from = day.midnight + w.minute * kMinute;
        Time to = day.lastEnd;
        if (i + 1 < words.size()) {
            const int next = ActivityWord::Decode(words[i + 1]).minute;
            // The next minute is capped at 1440. For example, words at 700 and 1500 give a period
            // from minute 700 to midnight plus 1440 minutes.
            to = day.midnight + std::min(next, kMinutesPerDay) * kMinute;
            if (next < w.minute) backwards = true;
        }
        // Spans of zero length or running backwards add nothing.
        if (to <= from) continue;
        Period p{from, to, w.activity, false, false, {}};
        if (!w.cardOut) {
            p.crew = w.drivingStatus;
            p.coDriver = w.slot == 1;
        } else if (cardOutIsUnknown) {
            p.manual = w.drivingStatus;
            // A card-out change not entered by hand keeps no activity; one entered by hand keeps
            // its recorded activity.
            if (!p.manual) p.activity = Activity::Unknown;
        }
        out.push_back(std::move(p));
    }
    auto report = [&](ProblemKind kind) { problems.push_back({day.midnight, day.midnight + kDay, kind, source}); };
    if (backwards) report(ProblemKind::TimeBackwards);
    if (tooLong) report(ProblemKind::DayTooLong);
}

}  // namespace corvane::analysis
