/*
 * Declares the vehicle record and the cyclic EF that holds them. The EF reads the 2-byte newest
 * index, then walks the 31-byte slots oldest first. It adds only slots whose first 14 bytes, the
 * two odometers and the two times, are not all zero.
 */
#pragma once
// EF Vehicles_Used: cyclic list of the vehicles the card was used in.
#include <cstddef>
#include <memory>

#include "card/CardRecordList.h"
#include "values/OdometerShort.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/VuDataBlockCounter.h"
#include "values/Make.h"

namespace VYTachoData {

class CardVehicleRecord {
public:
    // With 4 slots and a newest index of 1, records come out in slot order 2, 3, 0, 1; an index of
    // 3, or any larger one, gives stored order.
    static constexpr std::size_t kWidth = 31;

    std::shared_ptr<OdometerShort> VehicleOdometerBegin() const { return odometerBegin_; }
    std::shared_ptr<OdometerShort> VehicleOdometerEnd() const { return odometerEnd_; }
    std::shared_ptr<TimeReal> VehicleFirstUse() const { return firstUse_; }
    std::shared_ptr<TimeReal> VehicleLastUse() const { return lastUse_; }
    std::shared_ptr<VehicleRegistrationIdentification> VehicleRegistration() const { return vehicle_; }
    std::shared_ptr<VYTachoData::VuDataBlockCounter> VuDataBlockCounter() const { return blockCounter_; }

    // Exactly 31 bytes, else 380.
    void setValue(ByteView raw);

private:
    // Created at construction and filled in place by setValue; the first four fields make up the
    // 14 bytes that mark a slot as unused.
    std::shared_ptr<OdometerShort> odometerBegin_ = Make<OdometerShort>();
    std::shared_ptr<OdometerShort> odometerEnd_ = Make<OdometerShort>();
    std::shared_ptr<TimeReal> firstUse_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> lastUse_ = Make<TimeReal>();
    std::shared_ptr<VehicleRegistrationIdentification> vehicle_ =
        Make<VehicleRegistrationIdentification>();
    std::shared_ptr<VYTachoData::VuDataBlockCounter> blockCounter_ =
        Make<VYTachoData::VuDataBlockCounter>();
};

// Newest index in 2 bytes; slots whose first 14 bytes are zero are unused.
class CardVehiclesUsed : public CyclicCardRecordList<CardVehicleRecord, CyclicLayout{0, 2, 2, 14}> {
public:
    std::int32_t NoOfCardVehiclesUsed() const { return Count(); }
};

}  // namespace VYTachoData
