/*
 * Maps an EF identifier, and where it matters the card type, to the layout that decodes its data.
 * A layout holds the data dictionary name, the record declaration of the fixed part and, for
 * lists, the list's field name and the declaration of each record. The table pairs identifiers
 * with declarations from CardG2Records.h, and LayoutOf scans it. TachographG2 calls LayoutOf once
 * per EF as the EF is added, with the card type already taken from Application_Identification.
 * Decode then relies on the split each row gives between a head, a list item, or both.
 */
#include "CardG2Layout.h"

#include <algorithm>

#include "card2/CardG2Records.h"

namespace VYTachoData::Gen2 {
namespace {

namespace F = CardG2Fid;

// One table row: an identifier, the card type it applies to, and the layout returned for that
// pair.
struct Entry {
    std::uint16_t fid;
    std::uint8_t cardType;  // 0: every card type
    CardG2Layout layout;
};

// Card type codes as TachographG2 takes them from the first byte of Application_Identification.
// kAny marks rows that match whatever card type is asked for.
constexpr std::uint8_t kAny = 0, kDriver = 1, kWorkshop = 2, kControl = 3, kCompany = 4;

// Only Application_Identification, Application_Identification_V2 and Identification have one row
// per card type; every other row is kAny. Rows with an empty list name and a null item are
// head-only. The events and faults rows have a null head and so are list-only, and the rest carry
// a pointer head followed by a list. For a list EF, the item declaration's size must divide the
// bytes after the head, or Decode rejects the EF.
const Entry kLayouts[] = {
    {F::ApplicationIdentification, kDriver, {"DriverCardApplicationIdentification", &DriverCardApplicationIdentification, {}}},
    {F::ApplicationIdentification, kWorkshop, {"WorkshopCardApplicationIdentification", &WorkshopCardApplicationIdentification, {}}},
    {F::ApplicationIdentification, kControl, {"ControlCardApplicationIdentification", &ControlCardApplicationIdentification, {}}},
    {F::ApplicationIdentification, kCompany, {"CompanyCardApplicationIdentification", &CompanyCardApplicationIdentification, {}}},
    {F::ApplicationIdentificationV2, kDriver, {"DriverCardApplicationIdentificationV2", &DriverCardApplicationIdentificationV2, {}}},
    {F::ApplicationIdentificationV2, kWorkshop, {"WorkshopCardApplicationIdentificationV2", &WorkshopCardApplicationIdentificationV2, {}}},
    {F::ApplicationIdentificationV2, kControl, {"ControlCardApplicationIdentificationV2", &ControlCardApplicationIdentificationV2, {}}},
    {F::ApplicationIdentificationV2, kCompany, {"CompanyCardApplicationIdentificationV2", &CompanyCardApplicationIdentificationV2, {}}},
    {F::Identification, kDriver, {"DriverCardIdentification", &DriverCardIdentification, {}}},
    {F::Identification, kWorkshop, {"WorkshopCardIdentification", &WorkshopCardIdentification, {}}},
    {F::Identification, kControl, {"ControlCardIdentification", &ControlCardIdentification, {}}},
    {F::Identification, kCompany, {"CompanyCardIdentification", &CompanyCardIdentification, {}}},
    {F::CardMaCertificate, kAny, {"CardMACertificate", &CardMACertificate, {}}},
    {F::CardSignCertificate, kAny, {"CardSignCertificate", &CardSignCertificate, {}}},
    {F::CaCertificate, kAny, {"MemberStateCertificate", &MemberStateCertificate, {}}},
    {F::LinkCertificate, kAny, {"LinkCertificate", &LinkCertificate, {}}},
    {F::VuConfiguration, kAny, {"VuConfigurations", &VuConfigurations, {}}},
    {F::CardDownload, kAny, {"LastCardDownload", &LastCardDownload, {}}},
    {F::CalibrationsSinceDownload, kAny, {"NoOfCalibrationsSinceDownload", &NoOfCalibrationsSinceDownload, {}}},
    {F::DrivingLicenceInfo, kAny, {"CardDrivingLicenceInformation", &CardDrivingLicenceInformation, {}}},
    {F::EventsData, kAny, {"CardEventData", nullptr, "cardEventRecords", &CardEventRecord}},
    {F::FaultsData, kAny, {"CardFaultData", nullptr, "cardFaultRecords", &CardFaultRecord}},
    // The day records are read by the first generation's ring walk.
    {F::DriverActivityData, kAny, {"CardDriverActivity", &CardDriverActivityPointers, {}}},
    {F::VehiclesUsed, kAny, {"CardVehiclesUsed", &CardVehiclesUsedPointer, "cardVehicleRecords", &CardVehicleRecord}},
    {F::Places, kAny, {"CardPlaceDailyWorkPeriod", &CardPlaceDailyWorkPeriodPointer, "placeRecords", &PlaceRecord}},
    {F::CurrentUsage, kAny, {"CardCurrentUse", &CardCurrentUse, {}}},
    {F::ControlActivityData, kAny, {"CardControlActivityDataRecord", &CardControlActivityDataRecord, {}}},
    {F::SpecificConditions, kAny,
     {"SpecificConditions", &SpecificConditionsPointer, "specificConditionRecords", &SpecificConditionRecord}},
    {F::VehicleUnitsUsed, kAny,
     {"CardVehicleUnitsUsed", &CardVehicleUnitsUsedPointer, "cardVehicleUnitRecords", &CardVehicleUnitRecord}},
    {F::GnssPlaces, kAny,
     {"GNSSAccumulatedDriving", &GNSSAccumulatedDrivingPointer, "gnssAccumulatedDrivingRecords", &GNSSAccumulatedDrivingRecord}},
    {F::PlacesAuthentication, kAny,
     {"CardPlaceAuthDailyWorkPeriod", &CardPlaceAuthDailyWorkPeriodPointer, "placeAuthStatusRecords", &PlaceAuthStatusRecord}},
    {F::GnssPlacesAuthentication, kAny,
     {"GNSSAuthAccumulatedDriving", &GNSSAuthAccumulatedDrivingPointer, "gnssAuthStatusADRecords", &GNSSAuthStatusADRecord}},
    {F::BorderCrossings, kAny,
     {"CardBorderCrossings", &CardBorderCrossingsPointer, "cardBorderCrossingRecords", &CardBorderCrossingRecord}},
    {F::LoadUnloadOperations, kAny,
     {"CardLoadUnloadOperations", &CardLoadUnloadOperationsPointer, "cardLoadUnloadRecords", &CardLoadUnloadRecord}},
    {F::LoadTypeEntries, kAny,
     {"CardLoadTypeEntries", &CardLoadTypeEntriesPointer, "cardLoadTypeEntryRecords", &CardLoadTypeEntryRecord}},
    {F::Calibration, kAny,
     {"WorkshopCardCalibrationData", &WorkshopCardCalibrationDataHead, "calibrationRecords", &WorkshopCardCalibrationRecord}},
    {F::CalibrationAddData, kAny,
     {"WorkshopCardCalibrationAddData", &WorkshopCardCalibrationAddDataPointer, "workshopCardCalibrationAddDataRecords",
      &WorkshopCardCalibrationAddDataRecord}},
    {F::ControllerActivityData, kAny,
     {"ControlCardControlActivityData", &ControlCardControlActivityDataPointer, "controlActivityRecords", &ControlActivityRecord}},
    {F::CompanyActivityData, kAny,
     {"CompanyActivityData", &CompanyActivityDataPointer, "companyActivityRecords", &CompanyActivityRecord}},
};

}  // namespace

// Returns the layout of the first row, in table order, whose identifier matches and whose card
// type is kAny or equal to the one asked for. Example: LayoutOf(Identification, 3) skips the
// driver and workshop rows and returns ControlCardIdentification. With card type 0 or 5, no
// Identification row matches and the result is null.
const CardG2Layout* LayoutOf(std::uint16_t fid, std::uint8_t cardType) {
    const auto* found = std::find_if(std::begin(kLayouts), std::end(kLayouts), [&](const Entry& e) {
        return e.fid == fid && (e.cardType == kAny || e.cardType == cardType);
    });
    // The pointer refers into the static table, so it stays valid for the program's life.
    return found == std::end(kLayouts) ? nullptr : &found->layout;
}

}  // namespace VYTachoData::Gen2
