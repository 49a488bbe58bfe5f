#pragma once
// Local time of the report's zone, through the project's time converter
// (tzdata rules). Local times are kept as seconds on a UTC-like scale, so
// that calendar arithmetic on them is plain division.
#include <optional>
#include <string>

#include "converter/TimeConverter.h"
#include "model/Timeline.h"

namespace corvane::analysis {

class LocalZone {
public:
    // zone: a tzdata name ("Europe/Berlin", "UTC"); empty selects the
    // system's zone. std::invalid_argument for a name the system lacks.
    explicit LocalZone(const std::string& zone);

    Time ToLocal(Time utc) const;
    Time ToUtc(Time local) const;
    // The UTC instant of 00:00 local time on the local day holding `local`.
    Time DayBeginUtc(Time local) const { return ToUtc(local - Floor(local)); }
    const std::string& Name() const { return name_; }

    static Time Floor(Time t) { return ((t % kDay) + kDay) % kDay; }

private:
    VYUtilities::TimeConverter converter_;
    std::string name_;
};

// "2024-01-03" and "2024-01-03 14:05" of a local time; "14:05" of its time of day.
std::string DateText(Time local);
std::string DateTimeText(Time local);
std::string ClockText(Time local);
// Hours and minutes of a duration: "9:05".
std::string DurationText(Time seconds);
// Seconds of a "YYYY-MM-DD" date at 00:00 on the local scale; nullopt if malformed.
std::optional<Time> ParseDate(const std::string& text);

}  // namespace corvane::analysis
