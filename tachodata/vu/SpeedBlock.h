#pragma once
// A run of speeds after a 4-byte date: Count values of one byte each.
// Checked: exactly 4 + Count bytes, else 380.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "values/Bytes.h"
#include "values/CheckWidth.h"
#include "values/TimeReal.h"
#include "values/modConvert.h"
#include "values/Make.h"

namespace VYTachoData {

template <std::size_t Lead, std::size_t Count>
class SpeedBlock {
public:
    static constexpr std::size_t kWidth = Lead + 4 + Count;

    void setValue(ByteView raw) {
        CheckWidth(raw, kWidth);
        date_->setValue(modConvert::StringToLong(raw.subspan(Lead, 4)));
        std::copy_n(raw.begin() + Lead + 4, Count, speeds_.begin());
        maxSpeed_ = *std::max_element(speeds_.begin(), speeds_.end());
    }
    std::int32_t Date() const { return date_->Value(); }
    // The largest of the speeds.
    std::int32_t MaxSpeed() const { return maxSpeed_; }

protected:
    std::shared_ptr<TimeReal> date_ = Make<TimeReal>();
    std::array<std::uint8_t, Count> speeds_{};
    std::int32_t maxSpeed_ = 0;
};

}  // namespace VYTachoData
