/*
 * Declares the shared second-generation record layouts as constexpr field tables through
 * CORVANE_RECORD, each giving a RecordDecl whose size is the sum of its field advances. A record
 * is embedded by reference with Nested, which copies its size at compile time, so a record must be
 * declared before any record that embeds it. Lookup texts are bound as function pointers; the
 * tables behind them live in the lookup headers and Gen2Lookups.
 */
#pragma once
// Second-generation data types of the data dictionary that records of VU
// downloads and cards share, declared as field tables.
#include "lookup/CalibrationPurpose.h"
#include "lookup/CardStatus.h"
#include "lookup/ControlType.h"
#include "lookup/CurrentActivity.h"
#include "lookup/DrivingStatus.h"
#include "lookup/EntryTypeDailyWorkPeriod.h"
#include "lookup/EquipmentType.h"
#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "lookup/ManufacturerCode.h"
#include "lookup/NationNumeric.h"
#include "lookup/RegionNumeric.h"
#include "lookup/SlotNumber.h"
#include "lookup/SpecificConditionType.h"
#include "records/FieldDecl.h"
#include "records/Gen2Lookups.h"
#include "records/LookupText.h"

namespace VYTachoData::Gen2 {

using namespace records;

// Shorthands for lookups used by more than one record below.
inline constexpr LookupText kNation = &LookupTextOf<NationNumeric>;
inline constexpr LookupText kEquipmentType = &LookupTextOf<EquipmentType>;
inline constexpr LookupText kManufacturerCode = &LookupTextOf<ManufacturerCode>;
inline constexpr LookupText kEventFaultType = &LookupTextOf<EventFaultType>;
inline constexpr LookupText kEventFaultRecordPurpose = &LookupTextOf<EventFaultRecordPurpose>;

// 1 + 1 + 16 = 18 bytes.
CORVANE_RECORD(FullCardNumber, Code("cardType", 1, kEquipmentType), Code("cardIssuingMemberState", 1, kNation),
               Text("cardNumber", 16));
// 18 + 1 = 19 bytes; only generation codes 1 and 2 have their own text.
CORVANE_RECORD(FullCardNumberAndGeneration, Nested("fullCardNumber", FullCardNumber),
               Code("generation", 1, &GenerationText));
// 4 + 2 + 1 + 1 = 8 bytes; monthYear is BCD digits shown as text.
CORVANE_RECORD(ExtendedSerialNumber, Number("serialNumber", 4), Bcd("monthYear", 2), Number("type", 1),
               Code("manufacturerCode", 1, kManufacturerCode));
// ±DDMM.M × 10 and ±DDDMM.M × 10; 7FFFFFh for an unknown position.
inline constexpr ValueRange kLatitudeRange{-90000, 90001, 0x7FFFFF};
// 180°00.0′ is 18000.0 as DDDMM.M, so 180000 after × 10.
inline constexpr ValueRange kLongitudeRange{-180000, 180001, 0x7FFFFF};
// No not-available marker: notAvailable keeps kNoMarker.
inline constexpr ValueRange kGnssAccuracyRange{1, 100};
// 3 + 3 = 6 signed bytes; both share 7FFFFFh as the unknown-position marker.
CORVANE_RECORD(GeoCoordinates, InRange(Signed("latitude", 3), kLatitudeRange, Unit::Latitude),
               InRange(Signed("longitude", 3), kLongitudeRange, Unit::Longitude));
// 4 + 1 + 6 = 11 bytes.
CORVANE_RECORD(GNSSPlaceRecord, Time("timeStamp"), InRange(Number("gnssAccuracy", 1), kGnssAccuracyRange),
               Nested("geoCoordinates", GeoCoordinates));
// 12 bytes: GNSSPlaceRecord plus a 1-byte authentication status, where codes other than 0 and 1
// read as reserved.
CORVANE_RECORD(GNSSPlaceAuthRecord, Time("timeStamp"), InRange(Number("gnssAccuracy", 1), kGnssAccuracyRange),
               Nested("geoCoordinates", GeoCoordinates),
               Code("authenticationStatus", 1, &AuthenticationStatusText));
// 36 + 36 = 72 bytes; each size counts its code-page byte, leaving 35 characters.
CORVANE_RECORD(HolderName, CodePaged("holderSurname", 36), CodePaged("holderFirstNames", 36));
// 1 + 14 = 15 bytes.
CORVANE_RECORD(VehicleRegistrationIdentification, Code("vehicleRegistrationNation", 1, kNation),
               CodePaged("vehicleRegistrationNumber", 14));
// 1 + 3 = 4 bytes.
CORVANE_RECORD(ManufacturerSpecificEventFaultData, Code("manufacturerCode", 1, kManufacturerCode),
               Hex("manufacturerSpecificErrorCode", 3));
// 2 + 8 = 10 bytes.
CORVANE_RECORD(ExtendedSealIdentifier, Hex("manufacturerCode", 2), Hex("sealIdentifier", 8));
// 1 + 10 = 11 bytes.
CORVANE_RECORD(SealRecord, Code("equipmentType", 1, kEquipmentType),
               Nested("extendedSealIdentifier", ExtendedSealIdentifier));
// 15 + 4 + 1 = 20 bytes.
CORVANE_RECORD(PreviousVehicleInfo, Nested("vehicleRegistrationIdentification", VehicleRegistrationIdentification),
               Time("cardWithdrawalTime"), Code("vuGeneration", 1, &GenerationText));
// Version 1 places carry a GNSSPlaceRecord, version 2 a GNSSPlaceAuthRecord.
CORVANE_RECORD(PlaceRecord, Time("entryTime"),
               Code("entryTypeDailyWorkPeriod", 1, &LookupTextOf<EntryTypeDailyWorkPeriod>),
               Code("dailyWorkPeriodCountry", 1, kNation),
               CodeIn("dailyWorkPeriodRegion", 1, &RegionText, "dailyWorkPeriodCountry"), Odometer("vehicleOdometerValue"),
               Nested("entryGNSSPlaceRecord", GNSSPlaceRecord));
// PlaceRecord with the authenticated place, one byte longer: 4 + 1 + 1 + 1 + 3 + 12 = 22. The
// region text takes the country field before it as context.
CORVANE_RECORD(PlaceAuthRecord, Time("entryTime"),
               Code("entryTypeDailyWorkPeriod", 1, &LookupTextOf<EntryTypeDailyWorkPeriod>),
               Code("dailyWorkPeriodCountry", 1, kNation),
               CodeIn("dailyWorkPeriodRegion", 1, &RegionText, "dailyWorkPeriodCountry"), Odometer("vehicleOdometerValue"),
               Nested("entryGNSSPlaceAuthRecord", GNSSPlaceAuthRecord));
// Two bytes 'scpaattttttttttt': slot, driving status, card status,
// activity, minutes since 00:00.
CORVANE_RECORD(ActivityChangeInfo, Bits("slot", 2, 15, 1, &LookupTextOf<SlotNumber>, false),
               Bits("drivingStatus", 2, 14, 1, &LookupTextOf<DrivingStatus>, false),
               Bits("cardStatus", 2, 13, 1, &LookupTextOf<CardStatus>, false),
               Bits("activity", 2, 11, 2, &LookupTextOf<CurrentActivity>, false),
               Bits("time", 2, 0, 11, nullptr, true));
// 4 + 1 = 5 bytes.
CORVANE_RECORD(SpecificConditionRecord, Time("entryTime"),
               Code("specificConditionType", 1, &LookupTextOf<SpecificConditionType>));
// Rest has size 0, so the declared size is 0 and open is true; the signature takes whatever bytes
// the record holds.
CORVANE_RECORD(Signature, Rest("signature"));

}  // namespace VYTachoData::Gen2
