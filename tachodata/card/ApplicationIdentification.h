/*
 * Models the Application_Identification EF as a small hierarchy: a base that decodes the card type
 * and structure version, a driver class that adds the event, fault, activity, vehicle and place
 * capacities, a workshop class built on the driver one, and separate control and company classes.
 * Each concrete class overrides CardEF's Decode, which CardEF::setValue calls; Decode reads the
 * shared part first through DecodeHead or DecodeDriverFields and then its own fields. Every field
 * object is created with the instance and filled in place, so pointers taken from the getters
 * before decoding see the decoded values.
 */
#pragma once
// EF Application_Identification of the four card types: the card type and
// the capacities of the card's record lists.
#include <memory>

#include "card/CardEF.h"
#include "values/ByteCursor.h"
#include "lookup/EquipmentType.h"
#include "values/CardActivityLengthRange.h"
#include "values/CardStructureVersion.h"
#include "values/NoOfCalibrationRecords.h"
#include "values/NoOfCardPlaceRecords.h"
#include "values/NoOfCardVehicleRecords.h"
#include "values/NoOfCompanyActivityRecords.h"
#include "values/NoOfControlActivityRecords.h"
#include "values/NoOfEventsPerType.h"
#include "values/NoOfFaultsPerType.h"
#include "values/Make.h"

namespace VYTachoData {

// The card type and structure version that every card type starts with.
class CardApplicationIdent : public CardEF {
public:
    std::shared_ptr<EquipmentType> TypeOfTachographCardId() const { return type_; }
    std::shared_ptr<VYTachoData::CardStructureVersion> CardStructureVersion() const { return version_; }

protected:
    // Reads the type (1 byte) and structure version (2 bytes); it must run first on a fresh
    // cursor, since every layout starts with them.
    void DecodeHead(ByteCursor& c);

private:
    std::shared_ptr<EquipmentType> type_ = Make<EquipmentType>();
    std::shared_ptr<VYTachoData::CardStructureVersion> version_ =
        Make<VYTachoData::CardStructureVersion>();
};

class DriverCardApplicationIdent : public CardApplicationIdent {
public:
    std::shared_ptr<VYTachoData::NoOfEventsPerType> NoOfEventsPerType() const { return events_; }
    std::shared_ptr<VYTachoData::NoOfFaultsPerType> NoOfFaultsPerType() const { return faults_; }
    std::shared_ptr<CardActivityLengthRange> ActivityStructureLength() const { return activityLength_; }
    std::shared_ptr<VYTachoData::NoOfCardVehicleRecords> NoOfCardVehicleRecords() const { return vehicles_; }
    std::shared_ptr<VYTachoData::NoOfCardPlaceRecords> NoOfCardPlaceRecords() const { return places_; }

protected:
    // The fields a driver card and a workshop card share.
    void DecodeDriverFields(ByteCursor& c);

private:
    // Private, yet still reached through CardEF::setValue by virtual dispatch; the workshop
    // override replaces it and calls DecodeDriverFields itself.
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::NoOfEventsPerType> events_ = Make<VYTachoData::NoOfEventsPerType>();
    std::shared_ptr<VYTachoData::NoOfFaultsPerType> faults_ = Make<VYTachoData::NoOfFaultsPerType>();
    std::shared_ptr<CardActivityLengthRange> activityLength_ = Make<CardActivityLengthRange>();
    std::shared_ptr<VYTachoData::NoOfCardVehicleRecords> vehicles_ =
        Make<VYTachoData::NoOfCardVehicleRecords>();
    std::shared_ptr<VYTachoData::NoOfCardPlaceRecords> places_ =
        Make<VYTachoData::NoOfCardPlaceRecords>();
};

// Has the driver layout plus one trailing calibration count, so it inherits all the driver
// getters.
class WorkshopCardApplicationIdent : public DriverCardApplicationIdent {
public:
    std::shared_ptr<VYTachoData::NoOfCalibrationRecords> NoOfCalibrationRecords() const { return calibrations_; }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::NoOfCalibrationRecords> calibrations_ =
        Make<VYTachoData::NoOfCalibrationRecords>();
};

class ControlCardApplicationIdent : public CardApplicationIdent {
public:
    std::shared_ptr<VYTachoData::NoOfControlActivityRecords> NoOfControlActivityRecords() const { return records_; }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::NoOfControlActivityRecords> records_ =
        Make<VYTachoData::NoOfControlActivityRecords>();
};

// Same 5-byte layout as the control card; only the record-count type differs.
class CompanyCardApplicationIdent : public CardApplicationIdent {
public:
    std::shared_ptr<VYTachoData::NoOfCompanyActivityRecords> NoOfCompanyActivityRecords() const { return records_; }

private:
    void Decode(ByteView raw) override;

    std::shared_ptr<VYTachoData::NoOfCompanyActivityRecords> records_ =
        Make<VYTachoData::NoOfCompanyActivityRecords>();
};

}  // namespace VYTachoData
