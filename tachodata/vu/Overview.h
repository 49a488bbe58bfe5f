/*
 * Holds a decoded TREP 01 block. setValue reads every field in layout order and hands Finish
 * kSignedFrom, which leaves the header and both certificates outside the signed data. The
 * constructor creates the two certificates, and member initializers create the other objects.
 * Getters return those shared objects, so anything holding one sees later decoding.
 */
#pragma once
// TREP 01: certificates, vehicle, downloadable period, card slots, last
// download, company locks and controls.
#include <cstdint>
#include <memory>

#include "lookup/CardSlotsStatus.h"
#include "values/Certificate.h"
#include "values/TimeReal.h"
#include "values/VehicleIdentificationNumber.h"
#include "values/VehicleRegistrationIdentification.h"
#include "vu/VuBlock.h"
#include "vu/VuCompanyLocksData.h"
#include "vu/VuControlActivityData.h"
#include "vu/VuDownloadActivityData.h"
#include "vu/VuDownloadablePeriod.h"
#include "values/Make.h"

namespace VYTachoData {

class Overview : public VuBlock {
public:
    Overview();
    // The whole block, header included.
    void setValue(ByteView block);

    // Decoded from the block; the walk hands them to the other blocks.
    std::shared_ptr<Certificate> MemberStateCertificate() const { return memberState_; }
    // Returns equipment_, the second certificate in the block, read right after the member-state
    // one.
    std::shared_ptr<Certificate> VUCertivicate() const { return equipment_; }
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> VehicleIdentificationNumber() const { return vin_; }
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> VehicleRegistrationIdentification() const {
        return registration_;
    }
    // The same value becomes the block's signing time in setValue.
    std::shared_ptr<TimeReal> CurrentDateTime() const { return currentDateTime_; }
    std::shared_ptr<VYTachoData::VuDownloadablePeriod> VuDownloadablePeriod() const { return period_; }
    std::shared_ptr<VYTachoData::CardSlotsStatus> CardSlotsStatus() const { return slots_; }
    std::shared_ptr<VYTachoData::VuDownloadActivityData> VuDownloadActivityData() const { return download_; }
    // Company lock records are counted by one byte and are 98 bytes each.
    std::shared_ptr<VYTachoData::VuCompanyLocksData> VuCompanyLocksData() const { return locks_; }
    // Control activity records are counted by one byte and are 31 bytes each.
    std::shared_ptr<VYTachoData::VuControlActivityData> VuControlActivityData() const { return controls_; }
    // modCrypt::TestCertificate of the member-state certificate: -1 European
    // root, 1 test root, 0 neither.
    std::int32_t TestEquipment() const { return testEquipment_; }

    // Signed data starts after the header and the two certificates.
    static constexpr std::size_t kSignedFrom = 2 + 2 * Certificate::kWidth;

private:
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> vin_ =
        Make<VYTachoData::VehicleIdentificationNumber>();
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> registration_ =
        Make<VYTachoData::VehicleRegistrationIdentification>();
    std::shared_ptr<TimeReal> currentDateTime_ = Make<TimeReal>();
    std::shared_ptr<VYTachoData::VuDownloadablePeriod> period_ = Make<VYTachoData::VuDownloadablePeriod>();
    std::shared_ptr<VYTachoData::CardSlotsStatus> slots_ = Make<VYTachoData::CardSlotsStatus>();
    std::shared_ptr<VYTachoData::VuDownloadActivityData> download_ =
        Make<VYTachoData::VuDownloadActivityData>();
    std::shared_ptr<VYTachoData::VuCompanyLocksData> locks_ = Make<VYTachoData::VuCompanyLocksData>();
    std::shared_ptr<VYTachoData::VuControlActivityData> controls_ =
        Make<VYTachoData::VuControlActivityData>();
    // This stays 0 unless SignatureChecks::Enabled() held during setValue.
    std::int32_t testEquipment_ = 0;
};

}  // namespace VYTachoData
