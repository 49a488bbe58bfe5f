#pragma once
// Serial number of equipment: serial number (4), month and year of
// manufacture (2, BCD mmyy), kind (1), manufacturer code (1).
#include <cstdint>
#include <memory>

#include "BCDString.h"
#include "Bytes.h"
#include "Kind.h"
#include "lookup/ManufacturerCode.h"
#include "values/Make.h"

namespace VYTachoData {

class ExtendedSerialNumber {
public:
    static constexpr std::size_t kWidth = 8;

    // The 4 bytes big-endian; values from 2^31 up wrap to negative.
    std::int32_t SerialNumber() const { return serialNumber_; }
    std::shared_ptr<BCDString> MonthYear() const { return monthYear_; }
    std::shared_ptr<VYTachoData::Kind> Kind() const { return kind_; }
    std::shared_ptr<VYTachoData::ManufacturerCode> ManufacturerCode() const { return manufacturer_; }

    // The 8 bytes of the parts.
    Bytes Value() const;
    // Exactly 8 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);

private:
    std::int32_t serialNumber_ = 0;
    std::shared_ptr<BCDString> monthYear_ = Make<BCDString>();
    std::shared_ptr<VYTachoData::Kind> kind_ = Make<VYTachoData::Kind>();
    std::shared_ptr<VYTachoData::ManufacturerCode> manufacturer_ = Make<VYTachoData::ManufacturerCode>();
};

}  // namespace VYTachoData
