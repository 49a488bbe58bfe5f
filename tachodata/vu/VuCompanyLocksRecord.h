/*
 * One company lock: lock-in and lock-out times with the company's name, address and card number,
 * each kept as a shared object created with the record.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuCompanyLocksRecord {
public:
    // Matches the length setValue requires, so a run of such records can be stepped through 98
    // bytes at a time.
    static constexpr std::size_t kWidth = 98;
    std::shared_ptr<TimeReal> LockInTime() const { return lockIn_; }
    std::shared_ptr<TimeReal> LockOutTime() const { return lockOut_; }
    std::shared_ptr<Name> CompanyName() const { return name_; }
    std::shared_ptr<Address> CompanyAddress() const { return address_; }
    std::shared_ptr<FullCardNumber> CompanyCardNumber() const { return card_; }
    void setValue(ByteView raw);  // exactly 98 bytes, else 380

private:
    std::shared_ptr<TimeReal> lockIn_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> lockOut_ = Make<TimeReal>();
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
};

}  // namespace VYTachoData
