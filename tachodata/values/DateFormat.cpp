/*
 * Expands a date pattern into text by reading runs of equal letters, case ignored, and writing the
 * matching part of the time as zero-padded decimal digits; other characters are copied.
 */
#include "DateFormat.h"

#include <cstdint>

namespace VYTachoData {
namespace {

// Collects the digits lowest first in a buffer, pushes zeros up to minDigits, then writes the
// digits reversed: 7 with 2 gives 07, and 123 with 2 gives 123.
void AppendNumber(std::string& out, std::uint32_t value, std::size_t minDigits) {
    char digits[10];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = n; i < minDigits; ++i) out.push_back('0');
    while (n > 0) out.push_back(digits[--n]);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FormatDateTime(std::chrono::sys_seconds t, std::string_view pattern) {
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    const auto year = static_cast<std::uint32_t>(static_cast<int>(date.year()));

    std::string out;
    out.reserve(pattern.size() + 8);
    // Pattern yyyyy uses four letters for the year on the first pass, and the lone y left over is
    // copied as a letter.
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = Lower(pattern[i]);
        std::size_t run = 1;
        while (i + run < pattern.size() && Lower(pattern[i + run]) == letter) ++run;

        // The longest pattern that fits the run of equal letters; the rest of
        // the run is read again on the next pass.
        std::size_t used = run >= 2 ? 2 : 1;
        switch (letter) {
            case 'y':
                if (run >= 4) {
                    used = 4;
                    AppendNumber(out, year, 4);
                } else if (run >= 2) {
                    AppendNumber(out, year % 100, 2);
                } else {
                    out.push_back(pattern[i]);
                }
                break;
            // Month and day pad to the number of letters used, so m gives 3 and mm gives 03 for
            // March.
            case 'm': AppendNumber(out, static_cast<unsigned>(date.month()), used); break;
            case 'd': AppendNumber(out, static_cast<unsigned>(date.day()), used); break;
            case 'h': AppendNumber(out, static_cast<std::uint32_t>(time.hours().count()), used); break;
            case 'n': AppendNumber(out, static_cast<std::uint32_t>(time.minutes().count()), used); break;
            case 's': AppendNumber(out, static_cast<std::uint32_t>(time.seconds().count()), used); break;
            default:
                // Other characters use one at a time, even inside a run, so each one is copied
                // once.
                used = 1;
                out.push_back(pattern[i]);
                break;
        }
        i += used;
    }
    return out;
}

}  // namespace VYTachoData
