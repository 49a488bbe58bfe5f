/*
 * One time adjustment: the old and new time values and the workshop that made it, given by name,
 * address and card number.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuTimeAdjustmentRecord {
public:
    // The same 98-byte width as the company lock record, which holds the same kinds of fields: two
    // times, a name, an address and a card.
    static constexpr std::size_t kWidth = 98;
    std::shared_ptr<TimeReal> OldTimeValue() const { return old_; }
    std::shared_ptr<TimeReal> NewTimeValue() const { return new_; }
    std::shared_ptr<Name> WorkshopName() const { return name_; }
    std::shared_ptr<Address> WorkshopAddress() const { return address_; }
    std::shared_ptr<FullCardNumber> WorkshopCardNumber() const { return card_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<TimeReal> old_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> new_ = Make<TimeReal>();
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
};

}  // namespace VYTachoData
