/*
 * This file parses POSIX TZ text with a single-pass scanner over a string_view and one position,
 * which never moves back. ParsePosixTz asks it for the standard name and offset, which may end the
 * text, then the daylight name, an optional offset, and, after commas, a start and an end date.
 * Any step that fails, or any text left at the end, gives nullopt. Every number is at most three
 * digits and is checked against a limit before it is used.
 */
#include "tzdata/PosixTz.h"

#include <cctype>

namespace VYUtilities {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    // "<...>" of letters, digits, '+' and '-', or three or more letters.
    std::optional<std::string> Name() {
        std::size_t start = pos_;
        if (Take('<')) {
            while (pos_ < text_.size() && (std::isalnum(Byte()) || text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            std::string name(text_.substr(start + 1, pos_ - start - 1));
            if (!Take('>') || name.size() < 3) return std::nullopt;
            return name;
        }
        while (pos_ < text_.size() && std::isalpha(Byte())) ++pos_;
        if (pos_ - start < 3) return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }

    // [+-]hh[:mm[:ss]] in seconds, hours up to maxHours.
    std::optional<std::int32_t> Time(int maxHours) {
        // Only one sign is taken; a '+' after a '-' makes Number fail. For example, "-10:30" gives
        // -(36000 + 1800) = -37800.
        const bool negative = Take('-');
        if (!negative) Take('+');
        auto h = Number(maxHours);
        if (!h) return std::nullopt;
        std::int32_t seconds = *h * 3600;
        if (Take(':')) {
            auto m = Number(59);
            if (!m) return std::nullopt;
            seconds += *m * 60;
            if (Take(':')) {
                auto s = Number(59);
                if (!s) return std::nullopt;
                seconds += *s;
            }
        }
        return negative ? -seconds : seconds;
    }

    std::optional<PosixDate> Date() {
        PosixDate date;
        if (Take('M')) {
            auto m = Number(12);
            // Month runs 1-12, week 1-5 and weekday 0-6; Number only caps the top, so the lower
            // bounds are checked here.
            if (!m || *m < 1 || !Take('.')) return std::nullopt;
            auto w = Number(5);
            if (!w || *w < 1 || !Take('.')) return std::nullopt;
            auto d = Number(6);
            if (!d) return std::nullopt;
            date.month = *m;
            date.week = *w;
            date.day = *d;
        } else {
            const bool oneBased = Take('J');
            auto n = Number(365);
            // "J" days count from 1 and bare days from 0, both up to 365.
            if (!n || (oneBased && *n < 1)) return std::nullopt;
            date.form = oneBased ? PosixDate::Form::Julian1 : PosixDate::Form::Julian0;
            date.julian = *n;
        }
        if (Take('/')) {
            // The time after '/' may be as large as 167 hours, or negative.
            auto t = Time(167);
            if (!t) return std::nullopt;
            date.time = *t;
        }
        return date;
    }

private:
    // The ctype functions need a value that fits in unsigned char, and a plain char above 127
    // would be negative.
    unsigned char Byte() const { return static_cast<unsigned char>(text_[pos_]); }

    // Up to three digits, at most `max`.
    std::optional<std::int32_t> Number(int max) {
        std::size_t start = pos_;
        std::int32_t value = 0;
        while (pos_ < text_.size() && pos_ - start < 3 && std::isdigit(Byte())) value = value * 10 + (text_[pos_++] - '0');
        if (pos_ == start || value > max) return std::nullopt;
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<PosixTz> ParsePosixTz(std::string_view text) {
    Parser p(text);
    PosixTz tz;
    auto stdName = p.Name();
    auto stdOffset = stdName ? p.Time(24) : std::nullopt;
    if (!stdOffset) return std::nullopt;
    tz.stdName = *stdName;
    tz.stdOffset = *stdOffset;
    // With no daylight part, dst stays nullopt.
    if (p.AtEnd()) return tz;

    PosixTz::Daylight dst;
    auto dstName = p.Name();
    if (!dstName) return std::nullopt;
    dst.name = *dstName;
    // Daylight time is one hour ahead unless said otherwise.
    dst.offset = tz.stdOffset - 3600;
    // An offset is read only when the text goes on and does not turn straight to the dates.
    if (!p.AtEnd() && !p.Peek(',')) {
        auto offset = p.Time(24);
        if (!offset) return std::nullopt;
        dst.offset = *offset;
    }
    // The dates come as a pair: a start without ",end" fails.
    if (p.Take(',')) {
        dst.start = p.Date();
        if (!dst.start || !p.Take(',')) return std::nullopt;
        dst.end = p.Date();
        if (!dst.end) return std::nullopt;
    }
    if (!p.AtEnd()) return std::nullopt;
    // A daylight part with a name and no dates is kept, with start and end empty.
    tz.dst = dst;
    return tz;
}

}  // namespace VYUtilities
