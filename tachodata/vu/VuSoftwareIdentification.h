/*
 * The VU's software version and its installation date, read from one 8-byte slice.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/VuSoftwareVersion.h"
#include "values/Make.h"

namespace VYTachoData {

class VuSoftwareIdentification {
public:
    // A 4-byte installation time, the width TimeReal takes in the calibration fields, leaves 4
    // bytes for the version.
    static constexpr std::size_t kWidth = 8;
    std::shared_ptr<VYTachoData::VuSoftwareVersion> VuSoftwareVersion() const { return version_; }
    std::shared_ptr<TimeReal> VuSoftInstallationDate() const { return installed_; }
    void setValue(ByteView raw);  // exactly 8 bytes, else 380

private:
    std::shared_ptr<VYTachoData::VuSoftwareVersion> version_ = Make<VYTachoData::VuSoftwareVersion>();
    std::shared_ptr<TimeReal> installed_ = Make<TimeReal>();
};

}  // namespace VYTachoData
