/*
 * Declares, through CORVANE_RECORD and field helpers, the fixed-width record types that the
 * second-generation EFs decode into. CardG2Layout.cpp points each EF at one of these as its head,
 * its list item, or both. TachographG2 cuts list EFs by the declarations' sizes, so field widths
 * here must add up to the sizes CardG2Files.cpp allows. Pointer heads are found by field name, and
 * the application identification records must keep their first two fields where TachographG2 reads
 * them raw.
 */
#pragma once
// Record types of the second-generation card application, declared as field
// tables and named as in the data dictionary. Types shared with VU
// downloads come from records/DataTypes.h.
#include "lookup/CalibrationPurpose.h"
#include "lookup/CompanyActivityType.h"
#include "lookup/ControlType.h"
#include "records/DataTypes.h"

namespace VYTachoData::Gen2 {

// Shared by CardControlActivityDataRecord and ControlActivityRecord to name the control type code.
inline constexpr LookupText kControlType = &LookupTextOf<ControlType>;

// Application identification: the record counts the card type uses.
CORVANE_RECORD(DriverCardApplicationIdentification, Code("typeOfTachographCardId", 1, kEquipmentType),
               Hex("cardStructureVersion", 2), Number("noOfEventsPerType", 1), Number("noOfFaultsPerType", 1),
               Number("activityStructureLength", 2), Number("noOfCardVehicleRecords", 2),
               Number("noOfCardPlaceRecords", 2), Number("noOfGNSSADRecords", 2),
               Number("noOfSpecificConditionRecords", 2), Number("noOfCardVehicleUnitRecords", 2));
// Field widths are 1 + 2 + 1 + 1 + 2 * 7 = 19, the workshop size in CardG2Files.cpp, and the
// driver record above gives 1 + 2 + 1 + 1 + 2 * 6 = 17 the same way. In all four records,
// typeOfTachographCardId and cardStructureVersion stay first. TachographG2 reads the card type
// from byte 0 and the version from bytes 1 and 2 of the raw data.
CORVANE_RECORD(WorkshopCardApplicationIdentification, Code("typeOfTachographCardId", 1, kEquipmentType),
               Hex("cardStructureVersion", 2), Number("noOfEventsPerType", 1), Number("noOfFaultsPerType", 1),
               Number("activityStructureLength", 2), Number("noOfCardVehicleRecords", 2),
               Number("noOfCardPlaceRecords", 2), Number("noOfCalibrationRecords", 2),
               Number("noOfGNSSADRecords", 2), Number("noOfSpecificConditionRecords", 2),
               Number("noOfCardVehicleUnitRecords", 2));
// 1 + 2 + 2 = 5 bytes, the same as the company record below.
CORVANE_RECORD(ControlCardApplicationIdentification, Code("typeOfTachographCardId", 1, kEquipmentType),
               Hex("cardStructureVersion", 2), Number("noOfControlActivityRecords", 2));
CORVANE_RECORD(CompanyCardApplicationIdentification, Code("typeOfTachographCardId", 1, kEquipmentType),
               Hex("cardStructureVersion", 2), Number("noOfCompanyActivityRecords", 2));
// Five 2-byte fields give 10 bytes, the V2 size on driver and workshop cards. The control and
// company V2 records below have two such fields, so they are 4 bytes.
CORVANE_RECORD(DriverCardApplicationIdentificationV2, Number("lengthOfFollowingData", 2),
               Number("noOfBorderCrossingRecords", 2), Number("noOfLoadUnloadRecords", 2),
               Number("noOfLoadTypeEntryRecords", 2), Number("vuConfigurationLengthRange", 2));
CORVANE_RECORD(WorkshopCardApplicationIdentificationV2, Number("lengthOfFollowingData", 2),
               Number("noOfBorderCrossingRecords", 2), Number("noOfLoadUnloadRecords", 2),
               Number("noOfLoadTypeEntryRecords", 2), Number("vuConfigurationLengthRange", 2));
CORVANE_RECORD(ControlCardApplicationIdentificationV2, Number("lengthOfFollowingData", 2),
               Number("vuConfigurationLengthRange", 2));
CORVANE_RECORD(CompanyCardApplicationIdentificationV2, Number("lengthOfFollowingData", 2),
               Number("vuConfigurationLengthRange", 2));

// Identification: CardIdentification and the holder of the card type.
CORVANE_RECORD(CardIdentification, Code("cardIssuingMemberState", 1, kNation), Text("cardNumber", 16),
               CodePaged("cardIssuingAuthorityName", 36), Time("cardIssueDate"), Time("cardValidityBegin"),
               Time("cardExpiryDate"));
// Holder records follow CardIdentification inside each card type's Identification record. Which
// one is decoded depends on the card type LayoutOf receives.
CORVANE_RECORD(DriverCardHolderIdentification, Nested("cardHolderName", HolderName), Bcd("cardHolderBirthDate", 4),
               Text("cardHolderPreferredLanguage", 2));
CORVANE_RECORD(WorkshopCardHolderIdentification, CodePaged("workshopName", 36), CodePaged("workshopAddress", 36),
               Nested("cardHolderName", HolderName), Text("cardHolderPreferredLanguage", 2));
CORVANE_RECORD(ControlCardHolderIdentification, CodePaged("controlBodyName", 36), CodePaged("controlBodyAddress", 36),
               Nested("cardHolderName", HolderName), Text("cardHolderPreferredLanguage", 2));
CORVANE_RECORD(CompanyCardHolderIdentification, CodePaged("companyName", 36), CodePaged("companyAddress", 36),
               Text("cardHolderPreferredLanguage", 2));
CORVANE_RECORD(DriverCardIdentification, Nested("cardIdentification", CardIdentification),
               Nested("driverCardHolderIdentification", DriverCardHolderIdentification));
CORVANE_RECORD(WorkshopCardIdentification, Nested("cardIdentification", CardIdentification),
               Nested("workshopCardHolderIdentification", WorkshopCardHolderIdentification));
CORVANE_RECORD(ControlCardIdentification, Nested("cardIdentification", CardIdentification),
               Nested("controlCardHolderIdentification", ControlCardHolderIdentification));
CORVANE_RECORD(CompanyCardIdentification, Nested("cardIdentification", CardIdentification),
               Nested("companyCardHolderIdentification", CompanyCardHolderIdentification));

// Head-only records of EFs that CardG2Files.cpp gives only to driver cards (last download, driving
// licence) or only to workshop cards (calibrations since download).
CORVANE_RECORD(LastCardDownload, Time("lastCardDownload"));
CORVANE_RECORD(NoOfCalibrationsSinceDownload, Number("noOfCalibrationsSinceDownload", 2));
CORVANE_RECORD(CardDrivingLicenceInformation, CodePaged("drivingLicenceIssuingAuthority", 36),
               Code("drivingLicenceIssuingNation", 1, kNation), Text("drivingLicenceNumber", 16));
// Items of the list-only EFs Events_Data and Faults_Data. With no head there is no newest pointer,
// so these lists keep their stored order. CardG2Files.cpp sizes each record at 24 bytes, so both
// must be 24 bytes wide for the EFs to split into the counts it expects.
CORVANE_RECORD(CardEventRecord, Code("eventType", 1, kEventFaultType), Time("eventBeginTime"), Time("eventEndTime"),
               Nested("eventVehicleRegistration", VehicleRegistrationIdentification));
CORVANE_RECORD(CardFaultRecord, Code("faultType", 1, kEventFaultType), Time("faultBeginTime"), Time("faultEndTime"),
               Nested("faultVehicleRegistration", VehicleRegistrationIdentification));
// Item of Vehicles_Used, 48 bytes per record in CardG2Files.cpp.
CORVANE_RECORD(CardVehicleRecord, Odometer("vehicleOdometerBegin"), Odometer("vehicleOdometerEnd"),
               Time("vehicleFirstUse"), Time("vehicleLastUse"),
               Nested("vehicleRegistration", VehicleRegistrationIdentification), Bcd("vuDataBlockCounter", 2),
               Text("vehicleIdentificationNumber", 17));
// The whole of Current_Usage, 19 bytes, not a list.
CORVANE_RECORD(CardCurrentUse, Time("sessionOpenTime"), Nested("sessionOpenVehicle", VehicleRegistrationIdentification));
// The whole of Control_Activity_Data, 46 bytes, decoded as a head with no list.
// ControlActivityRecord below has the same field kinds and is the 46-byte item of the control
// card's cyclic list.
CORVANE_RECORD(CardControlActivityDataRecord, Code("controlType", 1, kControlType), Time("controlTime"),
               Nested("controlCardNumber", FullCardNumber),
               Nested("controlVehicleRegistration", VehicleRegistrationIdentification),
               Time("controlDownloadPeriodBegin"), Time("controlDownloadPeriodEnd"));
// Item of VehicleUnits_Used, 10 bytes per record in CardG2Files.cpp. The GNSS record below is the
// 18-byte item of GNSS_Places.
CORVANE_RECORD(CardVehicleUnitRecord, Time("timeStamp"), Code("manufacturerCode", 1, kManufacturerCode),
               Number("deviceID", 1), Text("vuSoftwareVersion", 4));
CORVANE_RECORD(GNSSAccumulatedDrivingRecord, Time("timeStamp"), Nested("gnssPlaceRecord", GNSSPlaceRecord),
               Odometer("vehicleOdometerValue"));
// Items of the two authentication lists, 5 bytes each. This one is sized with the same 112 and 8
// record counts as Places, and the GNSS one below with the 336 and 24 of GNSS_Places.
CORVANE_RECORD(PlaceAuthStatusRecord, Time("entryTime"), Code("authenticationStatus", 1, &AuthenticationStatusText));
CORVANE_RECORD(GNSSAuthStatusADRecord, Time("timeStamp"), Code("authenticationStatus", 1, &AuthenticationStatusText));
// Border crossing (17 bytes) and load/unload (20 bytes) items, both belonging to version-2-only
// EFs.
CORVANE_RECORD(CardBorderCrossingRecord, Code("countryLeft", 1, kNation), Code("countryEntered", 1, kNation),
               Nested("gnssPlaceAuthRecord", GNSSPlaceAuthRecord), Odometer("vehicleOdometerValue"));
CORVANE_RECORD(CardLoadUnloadRecord, Time("timeStamp"), Code("operationType", 1, &OperationTypeText),
               Nested("gnssPlaceAuthRecord", GNSSPlaceAuthRecord), Odometer("vehicleOdometerValue"));
// Item of Load_Type_Entries, 5 bytes per record.
CORVANE_RECORD(CardLoadTypeEntryRecord, Time("timeStamp"), Code("loadTypeEntered", 1, &LoadTypeText));
// Nested at the end of each workshop calibration record.
CORVANE_RECORD(SealDataCard, Number("noOfSealRecords", 1), Repeat("sealRecords", SealRecord, 5));
// Item of Calibration after a 4-byte head. CardG2Files.cpp fixes that EF at 4 + 255 * 178 = 45394
// bytes, so this record must be 178 bytes wide for the EF to hold 255 whole records.
CORVANE_RECORD(WorkshopCardCalibrationRecord, Code("calibrationPurpose", 1, &LookupTextOf<CalibrationPurpose>),
               Text("vehicleIdentificationNumber", 17),
               Nested("vehicleRegistration", VehicleRegistrationIdentification),
               Number("wVehicleCharacteristicConstant", 2), Number("kConstantOfRecordingEquipment", 2),
               Number("lTyreCircumference", 2), Text("tyreSize", 15), Number("authorisedSpeed", 1),
               Odometer("oldOdometerValue"), Odometer("newOdometerValue"), Time("oldTimeValue"),
               Time("newTimeValue"), Time("nextCalibrationDate"), Text("vuPartNumber", 16),
               Nested("vuSerialNumber", ExtendedSerialNumber), Nested("sensorSerialNumber", ExtendedSerialNumber),
               Nested("sensorGNSSSerialNumber", ExtendedSerialNumber), Nested("rcmSerialNumber", ExtendedSerialNumber),
               Number("vuAbility", 1), Nested("sealDataCard", SealDataCard));
// Item of Calibration_Add_Data, 27 bytes per record.
CORVANE_RECORD(WorkshopCardCalibrationAddDataRecord, Time("oldTimeValue"), Text("vehicleIdentificationNumber", 17),
               Code("byDefaultLoadType", 1, &LoadTypeText), Code("calibrationCountry", 1, kNation),
               Time("calibrationCountryTimestamp"));
CORVANE_RECORD(ControlActivityRecord, Code("controlType", 1, kControlType), Time("controlTime"),
               Nested("controlledCardNumber", FullCardNumber),
               Nested("controlledVehicleRegistration", VehicleRegistrationIdentification),
               Time("controlDownloadPeriodBegin"), Time("controlDownloadPeriodEnd"));
// Item of Company_Activity_Data, 46 bytes like ControlActivityRecord, present on company cards
// only.
CORVANE_RECORD(CompanyActivityRecord, Code("companyActivityType", 1, &LookupTextOf<CompanyActivityType>),
               Time("companyActivityTime"), Nested("cardNumberInformation", FullCardNumber),
               Nested("vehicleRegistrationInformation", VehicleRegistrationIdentification),
               Time("downloadPeriodBegin"), Time("downloadPeriodEnd"));

// The fixed parts in front of the cyclic lists.
CORVANE_RECORD(CardDriverActivityPointers, Number("activityPointerOldestDayRecord", 2),
               Number("activityPointerNewestRecord", 2));
// Each pointer head is one 2-byte number, matching the 2 bytes Cyclic adds in CardG2Files.cpp.
// TachographG2 finds it only by a name ending in PointerNewestRecord, so renaming it stops the
// list's oldest-first ordering. The driver activity head above is 4 bytes, the 4 in 4 + 13776, but
// that EF has no item list, so its pointers order nothing here.
CORVANE_RECORD(CardVehiclesUsedPointer, Number("vehiclePointerNewestRecord", 2));
CORVANE_RECORD(CardPlaceDailyWorkPeriodPointer, Number("placePointerNewestRecord", 2));
CORVANE_RECORD(SpecificConditionsPointer, Number("conditionPointerNewestRecord", 2));
CORVANE_RECORD(CardVehicleUnitsUsedPointer, Number("vehicleUnitPointerNewestRecord", 2));
CORVANE_RECORD(GNSSAccumulatedDrivingPointer, Number("gnssADPointerNewestRecord", 2));
CORVANE_RECORD(CardPlaceAuthDailyWorkPeriodPointer, Number("placeAuthPointerNewestRecord", 2));
CORVANE_RECORD(GNSSAuthAccumulatedDrivingPointer, Number("gnssAuthADPointerNewestRecord", 2));
CORVANE_RECORD(CardBorderCrossingsPointer, Number("borderCrossingPointerNewestRecord", 2));
CORVANE_RECORD(CardLoadUnloadOperationsPointer, Number("loadUnloadPointerNewestRecord", 2));
CORVANE_RECORD(CardLoadTypeEntriesPointer, Number("loadTypeEntryPointerNewestRecord", 2));
// Two 2-byte numbers make the 4-byte head in front of the calibration records. Only
// calibrationPointerNewestRecord orders the list; the total number does not.
CORVANE_RECORD(WorkshopCardCalibrationDataHead, Number("calibrationTotalNumber", 2),
               Number("calibrationPointerNewestRecord", 2));
CORVANE_RECORD(WorkshopCardCalibrationAddDataPointer, Number("calibrationPointerNewestRecord", 2));
CORVANE_RECORD(ControlCardControlActivityDataPointer, Number("controlPointerNewestRecord", 2));
CORVANE_RECORD(CompanyActivityDataPointer, Number("companyPointerNewestRecord", 2));
// Opaque to the card: the VU keeps its settings here.
CORVANE_RECORD(VuConfigurations, Rest("vuConfigurations"));
// Card-verifiable certificates, checked by the crypt layer.
CORVANE_RECORD(CardMACertificate, Rest("certificate"));
// Like CardMACertificate above, a single Rest field: certificate EFs range from 204 to 341 bytes
// and are decoded head-only, never split into records.
CORVANE_RECORD(CardSignCertificate, Rest("certificate"));
CORVANE_RECORD(MemberStateCertificate, Rest("certificate"));
CORVANE_RECORD(LinkCertificate, Rest("certificate"));

}  // namespace VYTachoData::Gen2
