/*
 * Holds a date as three BCD parts filled from four bytes and rebuilds the bytes from them;
 * ToString reads the parts as decimal numbers and formats a date only after checking that it
 * exists.
 */
#include "Datef.h"

#include <chrono>

#include "DateFormat.h"
#include "CheckWidth.h"
#include "TachoError.h"
#include "modConvert.h"

namespace VYTachoData {

Bytes Datef::Value() const {
    Bytes out = year_->Value();
    out.insert(out.end(), month_->Value().begin(), month_->Value().end());
    out.insert(out.end(), day_->Value().begin(), day_->Value().end());
    return out;
}

void Datef::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    // The slicing comes after the width check, so a wrong length leaves all three parts as they
    // were.
    year_->setValue(raw.first(2));
    month_->setValue(raw.subspan(2, 1));
    day_->setValue(raw.subspan(3, 1));
}

std::string Datef::ToString(std::string_view dateTimeFormat) const {
    // Decimal gives -1 for a non-decimal nibble, so the month byte 1Ah gives a month of -1.
    const std::int32_t year = year_->Decimal(), month = month_->Decimal(), day = day_->Decimal();
    if (year < 0 || month < 0 || day < 0)
        throw TachoError(kInvalidProcedureCall, "date digits " + modConvert::StringToHex(Value()) + " are not decimal");
    // Days past the end of the month are refused, not carried into the next.
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) throw TachoError(kInvalidProcedureCall, "no such date " + modConvert::StringToHex(Value()));
    return FormatDateTime(std::chrono::sys_days{date}, dateTimeFormat);
}

}  // namespace VYTachoData
