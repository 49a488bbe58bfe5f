#pragma once
// Calendar date as BCD: year (2 bytes, yyyy), month (1), day (1).
#include <memory>
#include <string>
#include <string_view>

#include "BCDString.h"
#include "Bytes.h"
#include "values/Make.h"

namespace VYTachoData {

class Datef {
public:
    static constexpr std::size_t kWidth = 4;

    std::shared_ptr<BCDString> Year() const { return year_; }
    std::shared_ptr<BCDString> Month() const { return month_; }
    std::shared_ptr<BCDString> Day() const { return day_; }

    // The 4 bytes as stored (none while empty).
    Bytes Value() const;
    // Exactly 4 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);
    // The date formatted with dateTimeFormat (time of day 00:00:00). Raises 5
    // when a digit is not decimal or the date does not exist (00000000, a
    // 30 February).
    std::string ToString(std::string_view dateTimeFormat) const;

private:
    std::shared_ptr<BCDString> year_ = Make<BCDString>();
    std::shared_ptr<BCDString> month_ = Make<BCDString>();
    std::shared_ptr<BCDString> day_ = Make<BCDString>();
};

}  // namespace VYTachoData
