/*
 * Declares each record type of the data dictionary as an ordered list of fixed-width fields, so a
 * record's size is the sum of its fields. The field kinds are text, code-paged text, times,
 * odometer values, numbers, codes looked up as text, bit fields, and nested or repeated records; a
 * certificate is a single Rest field. The tests pin the resulting sizes, and from them a
 * FullCardNumberAndGeneration comes out at 19 bytes. Macros hold runs of fields shared by several
 * records and are undefined after use.
 */
#pragma once
// Record types of second-generation VU downloads (both versions), named as
// in the data dictionary. Where version 2 changed a record, its declaration
// carries the suffix V2 and the record type keeps the same recordType.
#include "records/DataTypes.h"

namespace VYTachoData::Gen2 {

// The tests expect this record to be exactly as long as the certificate it holds.
CORVANE_RECORD(MemberStateCertificate, Rest("certificate"));
CORVANE_RECORD(VuCertificate, Rest("certificate"));
// 17 characters; calibration records carry the same field at the same width.
CORVANE_RECORD(VehicleIdentificationNumber, Text("vehicleIdentificationNumber", 17));
CORVANE_RECORD(VehicleRegistrationNumber, CodePaged("vehicleRegistrationNumber", 14));
// Validation reads this record as a 4-byte big-endian time when it checks the VU certificate
// chain.
CORVANE_RECORD(CurrentDateTime, Time("currentDateTime"));
CORVANE_RECORD(VuDownloadablePeriod, Time("minDownloadableTime"), Time("maxDownloadableTime"));
// 'ccccdddd': card in the co-driver slot, card in the driver slot.
CORVANE_RECORD(CardSlotsStatus, Bits("codriverSlot", 1, 4, 4, &SlotCardTypeText, false),
               Bits("driverSlot", 1, 0, 4, &SlotCardTypeText, true));
// 4 + 19 + 36 = 59 bytes, the size the tests expect.
CORVANE_RECORD(VuDownloadActivityData, Time("downloadingTime"),
               Nested("fullCardNumberAndGeneration", FullCardNumberAndGeneration),
               CodePaged("companyOrWorkshopName", 36));
// 4 + 4 + 36 + 36 + 19 = 99 bytes, the same as VuTimeAdjustmentRecord, whose fields have the same
// widths.
CORVANE_RECORD(VuCompanyLocksRecord, Time("lockInTime"), Time("lockOutTime"), CodePaged("companyName", 36),
               CodePaged("companyAddress", 36),
               Nested("companyCardNumberAndGeneration", FullCardNumberAndGeneration));
// 1 + 4 + 19 + 4 + 4 = 32 bytes.
CORVANE_RECORD(VuControlActivityRecord, Code("controlType", 1, &LookupTextOf<ControlType>), Time("controlTime"),
               Nested("controlCardNumberAndGeneration", FullCardNumberAndGeneration),
               Time("downloadPeriodBeginTime"), Time("downloadPeriodEndTime"));

CORVANE_RECORD(DateOfDayDownloaded, Time("dateOfDayDownloaded"));
CORVANE_RECORD(OdometerValueMidnight, Odometer("odometerValueMidnight"));
CORVANE_RECORD(VuCardIWRecord, Nested("cardHolderName", HolderName),
               Nested("fullCardNumberAndGeneration", FullCardNumberAndGeneration), Time("cardExpiryDate"),
               Time("cardInsertionTime"), Odometer("vehicleOdometerValueAtInsertion"),
               Code("cardSlotNumber", 1, &LookupTextOf<SlotNumber>), Time("cardWithdrawalTime"),
               Odometer("vehicleOdometerValueAtWithdrawal"), Nested("previousVehicleInfo", PreviousVehicleInfo),
               Code("manualInputFlag", 1, &ManualInputFlagText));
CORVANE_RECORD(VuPlaceDailyWorkPeriodRecord, Nested("fullCardNumberAndGeneration", FullCardNumberAndGeneration),
               Nested("placeRecord", PlaceRecord));
// The only difference from version 1 is the nested place record. The tests expect 40 and 41 bytes,
// so PlaceAuthRecord is one byte longer than PlaceRecord.
CORVANE_RECORD(VuPlaceDailyWorkPeriodRecordV2, Nested("fullCardNumberAndGeneration", FullCardNumberAndGeneration),
               Nested("placeAuthRecord", PlaceAuthRecord));
CORVANE_RECORD(VuGNSSADRecord, Time("timeStamp"),
               Nested("cardNumberAndGenDriverSlot", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlot", FullCardNumberAndGeneration),
               Nested("gnssPlaceRecord", GNSSPlaceRecord), Odometer("vehicleOdometerValue"));
// Likewise 56 against 57 bytes: the authenticated GNSS place record adds one byte.
CORVANE_RECORD(VuGNSSADRecordV2, Time("timeStamp"),
               Nested("cardNumberAndGenDriverSlot", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlot", FullCardNumberAndGeneration),
               Nested("gnssPlaceAuthRecord", GNSSPlaceAuthRecord), Odometer("vehicleOdometerValue"));
// 19 + 19 + 1 + 1 plus the GNSS place and odometer. The expected 55 bytes leave 15 for those two,
// as in VuLoadUnloadRecord: 4 + 1 + 19 + 19 + 15 = 58.
CORVANE_RECORD(VuBorderCrossingRecord, Nested("cardNumberAndGenDriverSlot", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlot", FullCardNumberAndGeneration),
               Code("countryLeft", 1, kNation), Code("countryEntered", 1, kNation),
               Nested("gnssPlaceAuthRecord", GNSSPlaceAuthRecord), Odometer("vehicleOdometerValue"));
CORVANE_RECORD(VuLoadUnloadRecord, Time("timeStamp"), Code("operationType", 1, &OperationTypeText),
               Nested("cardNumberAndGenDriverSlot", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlot", FullCardNumberAndGeneration),
               Nested("gnssPlaceAuthRecord", GNSSPlaceAuthRecord), Odometer("vehicleOdometerValue"));

// The cards in both slots when an event or fault began and ended.
#define CORVANE_SLOT_CARDS                                                         \
    Nested("cardNumberAndGenDriverSlotBegin", FullCardNumberAndGeneration),       \
        Nested("cardNumberAndGenCodriverSlotBegin", FullCardNumberAndGeneration), \
        Nested("cardNumberAndGenDriverSlotEnd", FullCardNumberAndGeneration),     \
        Nested("cardNumberAndGenCodriverSlotEnd", FullCardNumberAndGeneration)
// 1 + 1 + 4 + 4 puts the first slot card at offset 10. Four 19-byte cards end at 86, and the
// manufacturer data brings the record to the expected 90 bytes.
CORVANE_RECORD(VuFaultRecord, Code("faultType", 1, kEventFaultType),
               Code("faultRecordPurpose", 1, kEventFaultRecordPurpose), Time("faultBeginTime"),
               Time("faultEndTime"), CORVANE_SLOT_CARDS,
               Nested("manufacturerSpecificEventFaultData", ManufacturerSpecificEventFaultData));
// Same layout as VuFaultRecord with similarEventsNumber added before the manufacturer data: 91
// bytes, one more.
CORVANE_RECORD(VuEventRecord, Code("eventType", 1, kEventFaultType),
               Code("eventRecordPurpose", 1, kEventFaultRecordPurpose), Time("eventBeginTime"),
               Time("eventEndTime"), CORVANE_SLOT_CARDS,
               Number("similarEventsNumber", 1),
               Nested("manufacturerSpecificEventFaultData", ManufacturerSpecificEventFaultData));
CORVANE_RECORD(VuOverSpeedingControlData, Time("lastOverspeedControlTime"), Time("firstOverspeedSince"),
               Number("numberOfOverspeedSince", 1));
// 1 + 1 + 4 + 4 + 1 + 1 + 19 + 1 = 32 bytes; only the driver-slot card at the beginning is kept.
CORVANE_RECORD(VuOverSpeedingEventRecord, Code("eventType", 1, kEventFaultType),
               Code("eventRecordPurpose", 1, kEventFaultRecordPurpose), Time("eventBeginTime"),
               Time("eventEndTime"), Number("maxSpeedValue", 1), Number("averageSpeedValue", 1),
               Nested("cardNumberAndGenDriverSlotBegin", FullCardNumberAndGeneration),
               Number("similarEventsNumber", 1));
CORVANE_RECORD(VuTimeAdjustmentRecord, Time("oldTimeValue"), Time("newTimeValue"), CodePaged("workshopName", 36),
               CodePaged("workshopAddress", 36),
               Nested("workshopCardNumberAndGeneration", FullCardNumberAndGeneration));

// 4 + 60 = 64 bytes.
CORVANE_RECORD(VuDetailedSpeedBlock, Time("speedBlockBeginDate"), Numbers("speedsPerSecond", 60));

// 4 + 4 = 8 bytes, nested in both identification records.
CORVANE_RECORD(VuSoftwareIdentification, Text("vuSoftwareVersion", 4), Time("vuSoftInstallationDate"));
// 36 + 36 + 16 + 8 + 8 + 4 + 16 + 1 + 1 = 126 bytes, which puts ExtendedSerialNumber at 8 bytes.
CORVANE_RECORD(VuIdentification, CodePaged("vuManufacturerName", 36), CodePaged("vuManufacturerAddress", 36),
               Text("vuPartNumber", 16), Nested("vuSerialNumber", ExtendedSerialNumber),
               Nested("vuSoftwareIdentification", VuSoftwareIdentification), Time("vuManufacturingDate"),
               Text("vuApprovalNumber", 16), Code("vuGeneration", 1, &GenerationText), Number("vuAbility", 1));
// Version 1's fields plus a 12-character vuDigitalMapVersion at the end: 126 + 12 = 138 bytes.
CORVANE_RECORD(VuIdentificationV2, CodePaged("vuManufacturerName", 36), CodePaged("vuManufacturerAddress", 36),
               Text("vuPartNumber", 16), Nested("vuSerialNumber", ExtendedSerialNumber),
               Nested("vuSoftwareIdentification", VuSoftwareIdentification), Time("vuManufacturingDate"),
               Text("vuApprovalNumber", 16), Code("vuGeneration", 1, &GenerationText), Number("vuAbility", 1),
               Text("vuDigitalMapVersion", 12));
// Same layout as SensorExternalGNSSCoupledRecord, 8 + 16 + 4 = 28 bytes; only the date's name
// differs.
CORVANE_RECORD(SensorPairedRecord, Nested("sensorSerialNumber", ExtendedSerialNumber),
               Text("sensorApprovalNumber", 16), Time("sensorPairingDate"));
CORVANE_RECORD(SensorExternalGNSSCoupledRecord, Nested("sensorSerialNumber", ExtendedSerialNumber),
               Text("sensorApprovalNumber", 16), Time("sensorCouplingDate"));
// Fields common to both calibration records, in record order. The seals and the version-2
// additions follow them.
#define CORVANE_CALIBRATION_HEAD                                                                                   \
    Code("calibrationPurpose", 1, &LookupTextOf<CalibrationPurpose>), CodePaged("workshopName", 36),             \
        CodePaged("workshopAddress", 36), Nested("workshopCardNumber", FullCardNumber),                          \
        Time("workshopCardExpiryDate"), Text("vehicleIdentificationNumber", 17),                                  \
        Nested("vehicleRegistrationIdentification", VehicleRegistrationIdentification),                           \
        Number("wVehicleCharacteristicConstant", 2), Number("kConstantOfRecordingEquipment", 2),                  \
        Number("lTyreCircumference", 2), Text("tyreSize", 15), Number("authorisedSpeed", 1),                      \
        Odometer("oldOdometerValue"), Odometer("newOdometerValue"), Time("oldTimeValue"), Time("newTimeValue"), \
        Time("nextCalibrationDate")
// Five seal records follow the common head; the tests expect 222 bytes in all.
CORVANE_RECORD(VuCalibrationRecord, CORVANE_CALIBRATION_HEAD, Repeat("sealDataVu", SealRecord, 5));
// Adds three 8-byte serial numbers before the seals, and two codes and a time after them. That is
// 24 + 6 = 30 bytes, taking the expected 222 to 252.
CORVANE_RECORD(VuCalibrationRecordV2, CORVANE_CALIBRATION_HEAD, Nested("sensorSerialNumber", ExtendedSerialNumber),
               Nested("sensorGNSSSerialNumber", ExtendedSerialNumber),
               Nested("rcmSerialNumber", ExtendedSerialNumber), Repeat("sealDataVu", SealRecord, 5),
               Code("byDefaultLoadType", 1, &LoadTypeText), Code("calibrationCountry", 1, kNation),
               Time("calibrationCountryTimestamp"));
#undef CORVANE_CALIBRATION_HEAD
// 19 + 8 + 2 + 16 = 45 bytes.
CORVANE_RECORD(VuCardRecord, Nested("cardNumberAndGenerationInformation", FullCardNumberAndGeneration),
               Nested("cardExtendedSerialNumber", ExtendedSerialNumber), Hex("cardStructureVersion", 2),
               Text("cardNumber", 16));
CORVANE_RECORD(VuITSConsentRecord, Nested("cardNumberAndGen", FullCardNumberAndGeneration),
               Code("consent", 1, &ConsentText));
// Unlike events and faults, both driver-slot cards come first, then both
// co-driver-slot cards.
CORVANE_RECORD(VuPowerSupplyInterruptionRecord, Code("eventType", 1, kEventFaultType),
               Code("eventRecordPurpose", 1, kEventFaultRecordPurpose), Time("eventBeginTime"),
               Time("eventEndTime"), Nested("cardNumberAndGenDriverSlotBegin", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenDriverSlotEnd", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlotBegin", FullCardNumberAndGeneration),
               Nested("cardNumberAndGenCodriverSlotEnd", FullCardNumberAndGeneration),
               Number("similarEventsNumber", 1));

#undef CORVANE_SLOT_CARDS

}  // namespace VYTachoData::Gen2
