/*
 * Decodes the 53-byte Driving_Licence_Info EF through one ByteCursor: the issuing authority name,
 * a one-byte nation code and the 16-byte licence number, kept as fixed text and turned into a
 * string only when asked for.
 */
#pragma once
// EF Driving_Licence_Info: issuing authority, nation and licence number.
#include <memory>
#include <string>

#include "card/CardEF.h"
#include "values/ByteCursor.h"
#include "lookup/NationNumeric.h"
#include "values/CheckWidth.h"
#include "values/FixedText.h"
#include "values/modConvert.h"
#include "values/Name.h"
#include "values/Make.h"

namespace VYTachoData {

class CardDrivingLicenceInformation : public CardEF {
public:
    std::shared_ptr<Name> DrivingLicenceIssuingAuthority() const { return authority_; }
    std::shared_ptr<NationNumeric> DrivingLicenceIssuingNation() const { return nation_; }
    // The 16 characters as stored (UTF-8, untrimmed).
    std::string DrivingLicenceNumber() const { return modConvert::BytesToText(number_.Value()); }

private:
    void Decode(ByteView raw) override {
        // 53 is the authority name width plus 1 nation byte plus 16 number bytes; CorrectedLength
        // trims a stated length of 54 to it.
        CheckWidth(raw, 53);
        ByteCursor c(raw);
        c.Into(*authority_, Name::kWidth);
        c.ScalarInto(*nation_, 1);
        c.Into(number_, 16);
    }

    std::shared_ptr<Name> authority_ = Make<Name>();
    std::shared_ptr<NationNumeric> nation_ = Make<NationNumeric>();
    FixedText<16> number_;
};

}  // namespace VYTachoData
