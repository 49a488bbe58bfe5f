#pragma once
// The POSIX TZ rule text ("CET-1CEST,M3.5.0,M10.5.0/3") as TZif files end
// with it and $TZ may hold it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VYUtilities {

struct PosixDate {
    enum class Form { Julian1, Julian0, MonthWeekDay };  // Jn, n, Mm.w.d
    Form form = Form::MonthWeekDay;
    int julian = 0;                   // Jn: 1-365, n: 0-365
    int month = 0, week = 0, day = 0;  // Mm.w.d
    std::int32_t time = 7200;         // seconds of local time, -167h .. 167h
};

struct PosixTz {
    std::string stdName;
    std::int32_t stdOffset = 0;  // seconds to add to local time to get UTC
    struct Daylight {
        std::string name;
        std::int32_t offset = 0;
        std::optional<PosixDate> start, end;  // both or neither
    };
    std::optional<Daylight> dst;
};

// nullopt for text that does not follow the form.
std::optional<PosixTz> ParsePosixTz(std::string_view text);

}  // namespace VYUtilities
