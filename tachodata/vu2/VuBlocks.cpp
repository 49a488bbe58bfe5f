/*
 * Describes second-generation block layouts as tables. For each TREP, a table lists the record
 * arrays the block holds, in order. A second table gives the decoder used for each record type in
 * version 1 and version 2 of the data. FindBlock looks up a block by TREP, Blocks exposes the
 * whole table, and RecordTypesOf picks the decoder table by version. The version 2 rows differ in
 * layout only for the overview and the activities. The two decoder tables differ in four entries.
 */
#include "vu2/VuBlocks.h"

#include "vu2/VuRecords.h"

namespace VYTachoData::Gen2 {
namespace {

using records::RecordTypeEntry;

// Record types both versions declare alike.
#define CORVANE_COMMON_TYPES                                                                                 \
    {kActivityChangeInfo, &ActivityChangeInfo}, {kCardSlotsStatus, &CardSlotsStatus},                      \
        {kCurrentDateTime, &CurrentDateTime}, {kMemberStateCertificate, &MemberStateCertificate},            \
        {kOdometerValueMidnight, &OdometerValueMidnight}, {kDateOfDayDownloaded, &DateOfDayDownloaded},      \
        {kSignature, &Signature}, {kSpecificConditionRecord, &SpecificConditionRecord},                      \
        {kVehicleIdentificationNumber, &VehicleIdentificationNumber},                                        \
        {kVehicleRegistrationNumber, &VehicleRegistrationNumber}, {kVuCardIWRecord, &VuCardIWRecord},        \
        {kVuCardRecord, &VuCardRecord}, {kVuCertificate, &VuCertificate},                                    \
        {kVuCompanyLocksRecord, &VuCompanyLocksRecord}, {kVuControlActivityRecord, &VuControlActivityRecord}, \
        {kVuDetailedSpeedBlock, &VuDetailedSpeedBlock}, {kVuDownloadablePeriod, &VuDownloadablePeriod},      \
        {kVuDownloadActivityData, &VuDownloadActivityData}, {kVuEventRecord, &VuEventRecord},                \
        {kVuITSConsentRecord, &VuITSConsentRecord}, {kVuFaultRecord, &VuFaultRecord},                        \
        {kVuOverSpeedingControlData, &VuOverSpeedingControlData},                                            \
        {kVuOverSpeedingEventRecord, &VuOverSpeedingEventRecord},                                            \
        {kVuTimeAdjustmentRecord, &VuTimeAdjustmentRecord},                                                  \
        {kVuPowerSupplyInterruptionRecord, &VuPowerSupplyInterruptionRecord},                                \
        {kSensorPairedRecord, &SensorPairedRecord},                                                          \
        {kSensorExternalGNSSCoupledRecord, &SensorExternalGNSSCoupledRecord},                                \
        {kVuBorderCrossingRecord, &VuBorderCrossingRecord}, {kVuLoadUnloadRecord, &VuLoadUnloadRecord},      \
        {kVehicleRegistrationIdentification, &VehicleRegistrationIdentification}

// The version 1 decoders for the four record types whose layout changed.
constexpr RecordTypeEntry kVersion1[] = {
    CORVANE_COMMON_TYPES,
    {kVuCalibrationRecord, &VuCalibrationRecord},
    {kVuGNSSADRecord, &VuGNSSADRecord},
    {kVuIdentification, &VuIdentification},
    {kVuPlaceDailyWorkPeriodRecord, &VuPlaceDailyWorkPeriodRecord},
};
// The same four types mapped to their V2 decoders. The keys match kVersion1, so a lookup by type
// succeeds in either table.
constexpr RecordTypeEntry kVersion2[] = {
    CORVANE_COMMON_TYPES,
    {kVuCalibrationRecord, &VuCalibrationRecordV2},
    {kVuGNSSADRecord, &VuGNSSADRecordV2},
    {kVuIdentification, &VuIdentificationV2},
    {kVuPlaceDailyWorkPeriodRecord, &VuPlaceDailyWorkPeriodRecordV2},
};
#undef CORVANE_COMMON_TYPES

// Each ArrayDecl names one record array, in the order it appears in the block; the signature comes
// last.
constexpr ArrayDecl kOverview[] = {{kMemberStateCertificate}, {kVuCertificate},         {kVehicleIdentificationNumber},
                                   {kVehicleRegistrationNumber}, {kCurrentDateTime},     {kVuDownloadablePeriod},
                                   {kCardSlotsStatus},           {kVuDownloadActivityData}, {kVuCompanyLocksRecord},
                                   {kVuControlActivityRecord},   {kSignature}};
// The only change from kOverview is that VehicleRegistrationIdentification takes the fourth place
// instead of VehicleRegistrationNumber.
constexpr ArrayDecl kOverviewV2[] = {
    {kMemberStateCertificate}, {kVuCertificate},   {kVehicleIdentificationNumber}, {kVehicleRegistrationIdentification},
    {kCurrentDateTime},        {kVuDownloadablePeriod}, {kCardSlotsStatus},         {kVuDownloadActivityData},
    {kVuCompanyLocksRecord},   {kVuControlActivityRecord}, {kSignature}};
constexpr ArrayDecl kActivities[] = {{kDateOfDayDownloaded},         {kOdometerValueMidnight}, {kVuCardIWRecord},
                                     {kActivityChangeInfo},          {kVuPlaceDailyWorkPeriodRecord},
                                     {kVuGNSSADRecord},              {kSpecificConditionRecord}, {kSignature}};
// Two arrays are added before the signature. They are the only declarations in this file whose
// second field is set to true.
constexpr ArrayDecl kActivitiesV2[] = {{kDateOfDayDownloaded},
                                       {kOdometerValueMidnight},
                                       {kVuCardIWRecord},
                                       {kActivityChangeInfo},
                                       {kVuPlaceDailyWorkPeriodRecord},
                                       {kVuGNSSADRecord},
                                       {kSpecificConditionRecord},
                                       {kVuBorderCrossingRecord, true},
                                       {kVuLoadUnloadRecord, true},
                                       {kSignature}};
constexpr ArrayDecl kEventsAndFaults[] = {{kVuFaultRecord},          {kVuEventRecord},
                                          {kVuOverSpeedingControlData}, {kVuOverSpeedingEventRecord},
                                          {kVuTimeAdjustmentRecord}, {kSignature}};
// The detailed-speed block holds a single record array plus its signature.
constexpr ArrayDecl kDetailedSpeed[] = {{kVuDetailedSpeedBlock}, {kSignature}};
constexpr ArrayDecl kTechnicalData[] = {{kVuIdentification},   {kSensorPairedRecord},
                                        {kSensorExternalGNSSCoupledRecord}, {kVuCalibrationRecord},
                                        {kVuCardRecord},       {kVuITSConsentRecord},
                                        {kVuPowerSupplyInterruptionRecord}, {kSignature}};

// The overview's signature leaves out the two certificate arrays.
constexpr BlockDecl kBlocks[] = {
    {0x21, "VuOverviewSecondGen", kOverview, 2, kVersion1},
    {0x22, "VuActivitiesSecondGen", kActivities, 0, kVersion1},
    {0x23, "VuEventsAndFaultsSecondGen", kEventsAndFaults, 0, kVersion1},
    {0x24, "VuDetailedSpeedSecondGen", kDetailedSpeed, 0, kVersion1},
    {0x25, "VuTechnicalDataSecondGen", kTechnicalData, 0, kVersion1},
    {0x31, "VuOverviewSecondGenV2", kOverviewV2, 2, kVersion2},
    {0x32, "VuActivitiesSecondGenV2", kActivitiesV2, 0, kVersion2},
    {0x33, "VuEventsAndFaultsSecondGenV2", kEventsAndFaults, 0, kVersion2},
    {0x35, "VuTechnicalDataSecondGenV2", kTechnicalData, 0, kVersion2},
};

}  // namespace

// Linear search of the nine rows. A TREP with no row, such as 34h, gives nullptr, which callers
// must check.
const BlockDecl* FindBlock(std::uint8_t trep) {
    for (const BlockDecl& b : kBlocks)
        if (b.trep == trep) return &b;
    return nullptr;
}

// A span over the static table, valid for the whole run of the program.
std::span<const BlockDecl> Blocks() { return kBlocks; }

// Any version of 2 or higher uses the V2 decoders. Versions 1, 0 and negative values get
// kVersion1, so for example RecordTypesOf(3) gives kVersion2.
records::RecordTypes RecordTypesOf(int version) { return version >= 2 ? records::RecordTypes(kVersion2) : kVersion1; }

}  // namespace VYTachoData::Gen2
