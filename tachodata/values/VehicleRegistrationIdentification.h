#pragma once
// Registering nation and registration number of a vehicle: 15 bytes.
#include <memory>

#include "Bytes.h"
#include "VehicleRegistrationNumber.h"
#include "lookup/NationNumeric.h"
#include "values/Make.h"

namespace VYTachoData {

class VehicleRegistrationIdentification {
public:
    static constexpr std::size_t kWidth = 15;

    std::shared_ptr<NationNumeric> VehicleRegistrationNation() const { return nation_; }
    std::shared_ptr<VYTachoData::VehicleRegistrationNumber> VehicleRegistrationNumber() const { return number_; }

    // Exactly 15 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);

private:
    std::shared_ptr<NationNumeric> nation_ = Make<NationNumeric>();
    std::shared_ptr<VYTachoData::VehicleRegistrationNumber> number_ =
        Make<VYTachoData::VehicleRegistrationNumber>();
};

}  // namespace VYTachoData
