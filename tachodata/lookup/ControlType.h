#pragma once
// What a control did, one bit each: card download (bit 7), VU download
// (bit 6), printing (bit 5), display (bit 4).
#include <memory>
#include <string>
#include <string_view>

#include "lookup/CardDownloading.h"
#include "lookup/Display.h"
#include "lookup/Printing.h"
#include "lookup/RangedValue.h"
#include "lookup/VuDownloading.h"

namespace VYTachoData {

class ControlType : public lookup::ByteValue {
public:
    // Each read makes a new object from the current value.
    std::shared_ptr<::VYTachoData::CardDownloading> CardDownloading() const;
    std::shared_ptr<::VYTachoData::VuDownloading> VuDownloading() const;
    std::shared_ptr<::VYTachoData::Printing> Printing() const;
    std::shared_ptr<::VYTachoData::Display> Display() const;

    // The texts of the four bits, joined by ", ".
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
