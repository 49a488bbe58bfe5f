#pragma once
// The TREPs of second-generation downloads: which record arrays each holds,
// in which order, and which of them its signature covers.
#include <cstdint>
#include <span>
#include <string_view>

#include "records/RecordArray.h"

namespace VYTachoData::Gen2 {

// RecordType of the data dictionary.
enum RecordType : std::uint8_t {
    kActivityChangeInfo = 0x01,
    kCardSlotsStatus = 0x02,
    kCurrentDateTime = 0x03,
    kMemberStateCertificate = 0x04,
    kOdometerValueMidnight = 0x05,
    kDateOfDayDownloaded = 0x06,
    kSignature = 0x08,
    kSpecificConditionRecord = 0x09,
    kVehicleIdentificationNumber = 0x0A,
    kVehicleRegistrationNumber = 0x0B,
    kVuCalibrationRecord = 0x0C,
    kVuCardIWRecord = 0x0D,
    kVuCardRecord = 0x0E,
    kVuCertificate = 0x0F,
    kVuCompanyLocksRecord = 0x10,
    kVuControlActivityRecord = 0x11,
    kVuDetailedSpeedBlock = 0x12,
    kVuDownloadablePeriod = 0x13,
    kVuDownloadActivityData = 0x14,
    kVuEventRecord = 0x15,
    kVuGNSSADRecord = 0x16,
    kVuITSConsentRecord = 0x17,
    kVuFaultRecord = 0x18,
    kVuIdentification = 0x19,
    kVuOverSpeedingControlData = 0x1A,
    kVuOverSpeedingEventRecord = 0x1B,
    kVuPlaceDailyWorkPeriodRecord = 0x1C,
    kVuTimeAdjustmentRecord = 0x1E,
    kVuPowerSupplyInterruptionRecord = 0x1F,
    kSensorPairedRecord = 0x20,
    kSensorExternalGNSSCoupledRecord = 0x21,
    kVuBorderCrossingRecord = 0x22,
    kVuLoadUnloadRecord = 0x23,
    kVehicleRegistrationIdentification = 0x24,
};

struct ArrayDecl {
    std::uint8_t recordType;
    bool optional = false;
};

struct BlockDecl {
    std::uint8_t trep;
    std::string_view name;                // the data dictionary's name of the block
    std::span<const ArrayDecl> arrays;    // in order; the signature array last
    std::size_t signedFrom;               // index of the first array the signature covers
    records::RecordTypes types;           // declarations of the version
};

// The declaration of a TREP (21h..25h, 31h..35h), or null.
const BlockDecl* FindBlock(std::uint8_t trep);
// Every declared TREP.
std::span<const BlockDecl> Blocks();
// Record types of version 1 (TREP 2xh) or version 2 (TREP 3xh).
records::RecordTypes RecordTypesOf(int version);

}  // namespace VYTachoData::Gen2
