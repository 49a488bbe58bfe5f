#pragma once
// Two-byte BCD counters of card and VU records (0000..9999).
#include <memory>

#include "BCDString.h"
#include "Bytes.h"
#include "values/Make.h"

namespace VYTachoData {

class BcdCounter {
public:
    static constexpr std::size_t kWidth = 2;

    // The counter digits. The data dictionary names this property after the
    // class (DailyPresenceCounter.DailyPresenceCounter), which C++ reserves
    // for constructors.
    std::shared_ptr<BCDString> Counter() const { return counter_; }

    const Bytes& Value() const { return counter_->Value(); }
    // Exactly 2 bytes, else 380 and the counter stays.
    void setValue(ByteView raw);

private:
    std::shared_ptr<BCDString> counter_ = Make<BCDString>();
};

}  // namespace VYTachoData
