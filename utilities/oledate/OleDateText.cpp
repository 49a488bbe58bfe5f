/*
 * Reads and writes OLE dates as fixed-width text through DateParts. Parsing first checks the
 * length and separators. It reads each field as digits and validates the calendar date with
 * chrono, so 2023-02-30 is refused. Then OleFromParts makes the date. Formatting goes through
 * OleToParts, so it rounds to the nearest second.
 */
#include "oledate/OleDateText.h"

#include "oledate/OleDate.h"

#include <chrono>
#include <cstdio>

namespace VYUtilities {

namespace {

// Reads `width` digits at `pos`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t pos, std::size_t width) {
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        // The length check before the call keeps each index inside the text.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<double> ParseOleDate(std::string_view text) {
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const DateParts p{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                      Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    const std::chrono::year_month_day ymd{std::chrono::year{p.year},
                                          std::chrono::month{static_cast<unsigned>(p.month)},
                                          std::chrono::day{static_cast<unsigned>(p.day)}};
    // chrono accepts years below 100, so that bound is tested separately; a -1 in a time field
    // fails its range test.
    if (p.year < 100 || !ymd.ok() || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
        p.second < 0 || p.second > 59) {
        return std::nullopt;
    }
    // All checks made by OleFromParts already hold here, and 9999-12-31 23:59:59 lies inside the
    // range, so this returns a date.
    return OleFromParts(p);
}

std::string FormatOleDate(double date) {
    const DateParts p = OleToParts(date);
    char buf[32];
    // With fields in their ranges the result is always 19 characters, well inside the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

}  // namespace VYUtilities
