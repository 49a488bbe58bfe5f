/*
 * The last download: when it happened, the card used and the company or workshop name, as shared
 * objects created with the record.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuDownloadActivityData {
public:
    // The only length setValue accepts; a 57- or 59-byte slice fails with 380.
    static constexpr std::size_t kWidth = 58;
    std::shared_ptr<TimeReal> DownloadingTime() const { return time_; }
    std::shared_ptr<VYTachoData::FullCardNumber> FullCardNumber() const { return card_; }
    std::shared_ptr<Name> CompanyOrWorkshopName() const { return name_; }
    void setValue(ByteView raw);  // exactly 58 bytes, else 380

private:
    std::shared_ptr<TimeReal> time_ = Make<TimeReal>();
    std::shared_ptr<VYTachoData::FullCardNumber> card_ = Make<VYTachoData::FullCardNumber>();
    std::shared_ptr<Name> name_ = Make<Name>();
};

}  // namespace VYTachoData
