#pragma once
// The 2-byte activity change words that cards and VUs of the first
// generation record per day: slot (bit 15), driving status (bit 14), card
// status (bit 13), activity (bits 12-11), minute of the day (bits 10-0).
#include <cstdint>
#include <span>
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

// The periods of one day: each change lasts until the next one (or the end
// of the day). On a card, a card-out change that was not entered by hand is
// Unknown; a VU records the slot's activity with or without a card
// (cardOutIsUnknown false). Changes running backwards or beyond the day are cut to nothing.
void AppendDayPeriods(Time midnight, std::span<const std::uint16_t> words, std::vector<Period>& out,
                      bool cardOutIsUnknown = true);

}  // namespace corvane::analysis
