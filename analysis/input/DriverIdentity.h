#pragma once
// How every input source names a driver, so that a card and the VUs it was
// used in meet in one timeline. Renewed or replaced cards keep the driver
// identification (the card number without its last two indices).
#include <string>

#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "model/Timeline.h"

namespace corvane::analysis {

std::string DriverKey(int nation, const std::string& cardNumber);
std::string DriverKey(const VYTachoData::FullCardNumber& card);
// "Surname, First names"; the surname alone when there are no first names.
std::string HolderNameText(const VYTachoData::HolderName& name);
std::string HolderNameText(const std::string& surname, const std::string& firstNames);

// A TimeReal-like value read as the unsigned seconds it stores.
template <class T>
Time SecondsOf(const T& timeReal) {
    return static_cast<std::uint32_t>(timeReal.Value());
}

}  // namespace corvane::analysis
