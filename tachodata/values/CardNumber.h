#pragma once
// Card number: 16 characters. Driver cards read it as driver identification
// (1-14), replacement index (15), renewal index (16); other cards as owner
// identification (1-13), consecutive (14), replacement (15), renewal (16).
#include <string>

#include "FixedText.h"

namespace VYTachoData {

class CardNumber : public FixedText<16> {
public:
    // The characters at those positions, untrimmed, as UTF-8.
    std::string DriverIdentification() const;
    std::string OwnerIdentification() const;
    std::string CardConsecutiveIndex() const;
    std::string CardReplacementIndex() const;
    std::string CardRenewalIndex() const;
};

}  // namespace VYTachoData
