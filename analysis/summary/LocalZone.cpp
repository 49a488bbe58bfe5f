/*
 * Converts between UTC seconds and local seconds through a zone converter that takes OLE date
 * values. It also formats and parses local dates, clock times and durations. Local time is held as
 * seconds on the same scale as UTC, so a local value is floored to its day just like a UTC one.
 * Floor gives the seconds past midnight that the day and clock helpers use.
 */
#include "summary/LocalZone.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "oledate/OleDate.h"

namespace corvane::analysis {
namespace {

constexpr Time kOleEpochOffset = 25569 * kDay;  // 1899-12-30 to 1970-01-01

double ToOle(Time t) { return VYUtilities::OleFromLinearMs((t + kOleEpochOffset) * 1000); }
Time FromOle(double ole) {
    const std::int64_t ms = VYUtilities::OleToLinearMs(ole);
    // Rounds to the nearest second, with halves going away from zero: 1500 ms gives 2 s, and -1500
    // ms gives -2 s.
    return (ms >= 0 ? (ms + 500) / 1000 : (ms - 500) / 1000) - kOleEpochOffset;
}

std::chrono::year_month_day Ymd(Time local) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{(local - LocalZone::Floor(local)) / kDay}}};
}

}  // namespace

LocalZone::LocalZone(const std::string& zone) {
    // An empty name keeps the converter's current zone; its name is cut after the first ") " where
    // one occurs.
    if (zone.empty()) {
        const auto names = converter_.TimeZoneNames();
        name_ = names.at(static_cast<std::size_t>(converter_.Index()));
        if (const auto at = name_.find(") "); at != std::string::npos) name_ = name_.substr(at + 2);
        return;
    }
    const auto names = converter_.TimeZoneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& n = names[i];
        // A name matches when it ends with the requested zone preceded by a space; the first match
        // in the list wins, and no match throws.
        if (n.size() > zone.size() && n.compare(n.size() - zone.size(), zone.size(), zone) == 0 &&
            n[n.size() - zone.size() - 1] == ' ') {
            converter_.setIndex(static_cast<std::int32_t>(i));
            name_ = zone;
            return;
        }
    }
    throw std::invalid_argument("unknown time zone " + zone);
}

Time LocalZone::ToLocal(Time utc) const { return FromOle(converter_.UniversalToLocalTime(ToOle(utc))); }
Time LocalZone::ToUtc(Time local) const { return FromOle(converter_.LocalToUniversalTime(ToOle(local))); }

std::string DateText(Time local) {
    const auto d = Ymd(local);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

std::string ClockText(Time local) {
    const Time s = LocalZone::Floor(local);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / kHour), static_cast<int>(s % kHour / kMinute));
    return buf;
}

std::string DateTimeText(Time local) { return DateText(local) + " " + ClockText(local); }

std::string DurationText(Time seconds) {
    // Truncates to whole minutes and does not wrap the hours: 90,061 seconds give "25:01".
    const Time minutes = seconds / kMinute;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return buf;
}

std::optional<Time> ParseDate(const std::string& text) {
    int y = 0;
    unsigned mo = 0, d = 0;
    char tail = 0;
    // Needs exactly ten characters and three fields; ymd.ok() below then rejects impossible dates
    // such as a 30th of February, which sscanf accepts.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &mo, &d, &tail) != 3) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{mo}, std::chrono::day{d}};
    if (!ymd.ok()) return std::nullopt;
    // The result is the date's midnight on the local scale.
    return std::chrono::sys_days{ymd}.time_since_epoch().count() * kDay;
}

}  // namespace corvane::analysis
