/*
 * Identifies the vehicle unit: manufacturer name and address, part and serial numbers, software
 * identification, manufacturing date and approval number. Each is a shared object created with the
 * record. The software identification is itself a nested record with its own 8-byte width and
 * setValue.
 */
#pragma once
#include <memory>

#include "values/ApprovalNumber.h"
#include "values/Bytes.h"
#include "values/ExtendedSerialNumber.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/VuPartNumber.h"
#include "vu/VuSoftwareIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

class VuIdentification {
public:
    // Total width of one identification, the nested 8-byte software identification included.
    static constexpr std::size_t kWidth = 116;
    std::shared_ptr<Name> VuManufacturerName() const { return name_; }
    std::shared_ptr<Address> VuManufacturerAddress() const { return address_; }
    std::shared_ptr<VYTachoData::VuPartNumber> VuPartNumber() const { return part_; }
    std::shared_ptr<ExtendedSerialNumber> VuSerialNumber() const { return serial_; }
    std::shared_ptr<VYTachoData::VuSoftwareIdentification> VuSoftwareIdentification() const { return software_; }
    std::shared_ptr<TimeReal> VuManufacturingDate() const { return manufactured_; }
    std::shared_ptr<ApprovalNumber> VuApprovalNumber() const { return approval_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    std::shared_ptr<VYTachoData::VuPartNumber> part_ = Make<VYTachoData::VuPartNumber>();
    std::shared_ptr<ExtendedSerialNumber> serial_ = Make<ExtendedSerialNumber>();
    // A nested record rather than a single value; VuSoftwareIdentification returns this object
    // itself, not a copy.
    std::shared_ptr<VYTachoData::VuSoftwareIdentification> software_ =
        Make<VYTachoData::VuSoftwareIdentification>();
    std::shared_ptr<TimeReal> manufactured_ = Make<TimeReal>();
    std::shared_ptr<ApprovalNumber> approval_ = Make<ApprovalNumber>();
};

}  // namespace VYTachoData
