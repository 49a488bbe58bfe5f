#pragma once
// The 2-byte activity change words that cards and VUs of the first
// generation record per day: slot (bit 15), driving status (bit 14), card
// status (bit 13), activity (bits 12-11), minute of the day (bits 10-0).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Timeline.h"

namespace corvane::analysis {

struct ActivityWord {
    int slot = 0;
    bool drivingStatus = false;  // card in: crew; card out: entered by hand
    bool cardOut = false;
    Activity activity = Activity::Rest;
    int minute = 0;

    static ActivityWord Decode(std::uint16_t word);
};

// The periods of one day recorded from `midnight`: each change lasts until
// the next one; the last until `lastEnd` (the day's end, the download time,
// or the next record for a manual entry; equal to its start where nothing
// after it is known). On a card, a card-out change that was not entered by
// hand is Unknown; a VU records the slot's activity with or without a card
// (cardOutIsUnknown false). Changes running backwards or past 24:00 are left
// out and reported as a problem of the day.
struct DayWords {
    Time midnight = 0;
    std::span<const std::uint16_t> words;
    Time lastEnd = 0;
};
void AppendDayPeriods(const DayWords& day, std::vector<Period>& out, std::vector<DataProblem>& problems,
                      const std::string& source, bool cardOutIsUnknown = true);

}  // namespace corvane::analysis
