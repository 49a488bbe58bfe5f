/*
 * Builds a constant table with one row per EF of the second-generation application. Each row holds
 * the EF's identifier, name, whether a download signs it, and the byte sizes allowed on driver,
 * workshop, control and company cards, in that column order. Sizes are SizeRange values made by a
 * few helpers, and an empty range marks an EF the card type lacks. CardG2Files hands out the whole
 * table in row order. FindCardG2File looks up one row by identifier, and TachographG2 attaches
 * that row to each EF it adds.
 */
#include "CardG2Files.h"

#include <algorithm>

namespace VYTachoData::Gen2 {
namespace {

namespace F = CardG2Fid;

// {0, 0}: Present() is false, so the card type has no such EF.
constexpr SizeRange None{};
// A fixed size with min equal to max, so Exactly(19) accepts 19 bytes and nothing else.
constexpr SizeRange Exactly(std::size_t n) { return {n, n}; }
// Certificates may take any length from 204 to 341 bytes on each card type that has them.
constexpr SizeRange kCertificate{204, 341};
// Cyclic lists: a 2-byte pointer to the newest record, then the records.
constexpr SizeRange Cyclic(std::size_t records, std::size_t width) { return Exactly(2 + records * width); }
// A cyclic list whose record count may vary from least to most. Example: 230 to 520 records of 46
// bytes gives 2 + 230 * 46 = 10582 up to 2 + 520 * 46 = 23922 bytes.
constexpr SizeRange CyclicRange(std::size_t least, std::size_t most, std::size_t width) {
    return {2 + least * width, 2 + most * width};
}

// Sizes from the record counts each card type must use: events 11 types,
// faults 2 types, 24 bytes each; control and company activity 230..520 records.
constexpr CardG2File kFiles[] = {
    {F::ApplicationIdentification, "Application_Identification", true, false, {Exactly(17), Exactly(19), Exactly(5), Exactly(5)}},
    {F::CardMaCertificate, "CardMA_Certificate", false, false, {kCertificate, kCertificate, kCertificate, kCertificate}},
    {F::CardSignCertificate, "CardSignCertificate", false, false, {kCertificate, kCertificate, None, None}},
    {F::CaCertificate, "CA_Certificate", false, false, {kCertificate, kCertificate, kCertificate, kCertificate}},
    {F::LinkCertificate, "Link_Certificate", false, false, {kCertificate, kCertificate, kCertificate, kCertificate}},
    {F::Identification, "Identification", true, false, {Exactly(143), Exactly(211), Exactly(211), Exactly(139)}},
    {F::CardDownload, "Card_Download", true, false, {Exactly(4), None, None, None}},
    {F::CalibrationsSinceDownload, "Card_Download", true, false, {None, Exactly(2), None, None}},
    {F::DrivingLicenceInfo, "Driving_Licence_Info", true, false, {Exactly(53), None, None, None}},
    {F::Calibration, "Calibration", true, false, {None, {4 + 255 * 178, 4 + 255 * 178}, None, None}},
    {F::SensorInstallationData, "Sensor_Installation_Data", true, false, {None, {18, 102}, None, None}},
    {F::EventsData, "Events_Data", true, false, {Exactly(11 * 12 * 24), Exactly(11 * 3 * 24), None, None}},
    {F::FaultsData, "Faults_Data", true, false, {Exactly(2 * 24 * 24), Exactly(2 * 6 * 24), None, None}},
    {F::DriverActivityData, "Driver_Activity_Data", true, false, {Exactly(4 + 13776), Exactly(4 + 492), None, None}},
    {F::VehiclesUsed, "Vehicles_Used", true, false, {Cyclic(200, 48), Cyclic(8, 48), None, None}},
    {F::Places, "Places", true, false, {Cyclic(112, 21), Cyclic(8, 21), None, None}},
    {F::CurrentUsage, "Current_Usage", true, false, {Exactly(19), Exactly(19), None, None}},
    {F::ControlActivityData, "Control_Activity_Data", true, false, {Exactly(46), Exactly(46), None, None}},
    {F::SpecificConditions, "Specific_Conditions", true, false, {Cyclic(112, 5), Cyclic(4, 5), None, None}},
    {F::VehicleUnitsUsed, "VehicleUnits_Used", true, false, {Cyclic(200, 10), Cyclic(8, 10), None, None}},
    {F::GnssPlaces, "GNSS_Places", true, false, {Cyclic(336, 18), Cyclic(24, 18), None, None}},
    {F::ControllerActivityData, "Controller_Activity_Data", true, false, {None, None, CyclicRange(230, 520, 46), None}},
    {F::CompanyActivityData, "Company_Activity_Data", true, false, {None, None, None, CyclicRange(230, 520, 46)}},
    {F::ApplicationIdentificationV2, "Application_Identification_V2", true, true, {Exactly(10), Exactly(10), Exactly(4), Exactly(4)}},
    {F::PlacesAuthentication, "Places_Authentication", true, true, {Cyclic(112, 5), Cyclic(8, 5), None, None}},
    {F::GnssPlacesAuthentication, "GNSS_Places_Authentication", true, true, {Cyclic(336, 5), Cyclic(24, 5), None, None}},
    {F::BorderCrossings, "Border_Crossings", true, true, {Cyclic(1120, 17), Cyclic(4, 17), None, None}},
    {F::LoadUnloadOperations, "Load_Unload_Operations", true, true, {Cyclic(1624, 20), Cyclic(8, 20), None, None}},
    {F::LoadTypeEntries, "Load_Type_Entries", true, true, {Cyclic(336, 5), Cyclic(4, 5), None, None}},
    {F::CalibrationAddData, "Calibration_Add_Data", true, true, {None, Cyclic(255, 27), None, None}},
    {F::VuConfiguration, "VU_Configuration", true, true, {Exactly(3072), Exactly(3072), Exactly(3072), Exactly(3072)}},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run, and its rows come in table
// order.
std::span<const CardG2File> CardG2Files() { return kFiles; }

// Linear search over the table: the first row with that identifier wins, and nullptr comes back
// when no row has it.
const CardG2File* FindCardG2File(std::uint16_t fid) {
    const auto* found = std::find_if(std::begin(kFiles), std::end(kFiles), [fid](const CardG2File& f) { return f.fid == fid; });
    return found == std::end(kFiles) ? nullptr : found;
}

}  // namespace VYTachoData::Gen2
