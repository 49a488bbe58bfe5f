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

void AppendDayPeriods(Time midnight, std::span<const std::uint16_t> words, std::vector<Period>& out,
                      bool cardOutIsUnknown) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const ActivityWord w = ActivityWord::Decode(words[i]);
        const int from = std::min(w.minute, 1440);
        const int to = i + 1 < words.size() ? std::min(ActivityWord::Decode(words[i + 1]).minute, 1440) : 1440;
        if (to <= from) continue;
        Period p{midnight + from * kMinute, midnight + to * kMinute, w.activity, false, false, {}};
        if (!w.cardOut) {
            p.crew = w.drivingStatus;
        } else if (cardOutIsUnknown) {
            p.manual = w.drivingStatus;
            if (!p.manual) p.activity = Activity::Unknown;
        }
        out.push_back(std::move(p));
    }
}

}  // namespace corvane::analysis
