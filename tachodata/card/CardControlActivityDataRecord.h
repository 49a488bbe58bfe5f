/*
 * Exposes the last-control fields decoded by the shared ActivityRecordFields base, instantiated
 * with ControlType; private inheritance keeps that base's members off the public interface, so
 * only the getters below reach them.
 */
#pragma once
// EF Control_Activity_Data: the last control the card went through.
#include "card/ActivityRecordFields.h"
#include "card/CardEF.h"
#include "lookup/ControlType.h"

namespace VYTachoData {

class CardControlActivityDataRecord : public CardEF, private ActivityRecordFields<VYTachoData::ControlType> {
public:
    std::shared_ptr<VYTachoData::ControlType> ControlType() const { return type_; }
    std::shared_ptr<TimeReal> ControlTime() const { return time_; }
    std::shared_ptr<FullCardNumber> ControlCardNumber() const { return cardNumber_; }
    std::shared_ptr<VehicleRegistrationIdentification> ControlVehicleRegistration() const { return vehicle_; }
    std::shared_ptr<TimeReal> ControlDownloadPeriodBegin() const { return periodBegin_; }
    std::shared_ptr<TimeReal> ControlDownloadPeriodEnd() const { return periodEnd_; }

private:
    // The whole EF goes to the base's DecodeFields.
    void Decode(ByteView raw) override { DecodeFields(raw); }
};

}  // namespace VYTachoData
