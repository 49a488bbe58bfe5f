/*
 * Declares the event and fault records and the two EFs that list them. Both records share one
 * field layout and one decoder, and differ only in accessor names. CardEventData and CardFaultData
 * decode by adding each 24-byte slot in turn, so their counts include unused records.
 */
#pragma once
// EFs Events_Data and Faults_Data: 24-byte records in stored order, empty
// ones included: type (1), begin (4), end (4), vehicle registration (15).
#include <cstddef>
#include <memory>

#include "card/CardRecordList.h"
#include "lookup/EventFaultType.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

class CardEventFaultFields {
public:
    static constexpr std::size_t kWidth = 24;
    // Exactly 24 bytes, else 380.
    void setValue(ByteView raw);

protected:
    // Each field is created at construction, and setValue writes into the pointed-to object, so a
    // pointer taken before decoding shows the decoded value.
    std::shared_ptr<EventFaultType> type_ = Make<EventFaultType>();
    std::shared_ptr<TimeReal> begin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> end_ = Make<TimeReal>();
    std::shared_ptr<VehicleRegistrationIdentification> vehicle_ =
        Make<VehicleRegistrationIdentification>();
};

class CardEventRecord : public CardEventFaultFields {
public:
    std::shared_ptr<EventFaultType> EventType() const { return type_; }
    std::shared_ptr<TimeReal> EventBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> EventEndTime() const { return end_; }
    std::shared_ptr<VehicleRegistrationIdentification> EventVehicleRegistration() const { return vehicle_; }
};

class CardFaultRecord : public CardEventFaultFields {
public:
    std::shared_ptr<EventFaultType> FaultType() const { return type_; }
    std::shared_ptr<TimeReal> FaultBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> FaultEndTime() const { return end_; }
    std::shared_ptr<VehicleRegistrationIdentification> FaultVehicleRegistration() const { return vehicle_; }
};

class CardEventData : public CardRecordList<CardEventRecord> {
public:
    std::int32_t NoOfCardEvents() const { return Count(); }

private:
    // Unlike the cyclic lists, this skips no slot: for 72 bytes of data it adds three records,
    // whatever their content.
    void Decode(ByteView raw) override { AddInOrder(raw); }
};

class CardFaultData : public CardRecordList<CardFaultRecord> {
public:
    std::int32_t NoOfCardFaults() const { return Count(); }

private:
    void Decode(ByteView raw) override { AddInOrder(raw); }
};

}  // namespace VYTachoData
