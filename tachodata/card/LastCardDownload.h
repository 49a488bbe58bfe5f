#pragma once
// EF Card_Download: when the card was last downloaded.
#include <memory>

#include "card/CardEF.h"
#include "values/ByteCursor.h"
#include "values/CheckWidth.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class LastCardDownload : public CardEF {
public:
    // The data dictionary names this property after its class, which C++
    // reserves for constructors.
    std::shared_ptr<TimeReal> LastCardDownloadTime() const { return time_; }

private:
    void Decode(ByteView raw) override {
        CheckWidth(raw, 4);
        ByteCursor(raw).ScalarInto(*time_, 4);
    }

    std::shared_ptr<TimeReal> time_ = Make<TimeReal>();
};

}  // namespace VYTachoData
