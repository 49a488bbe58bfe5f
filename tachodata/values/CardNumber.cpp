/*
 * Slices the 16 stored characters into the parts that driver cards and other cards read from them,
 * each part decoded as text.
 */
#include "CardNumber.h"

#include "modConvert.h"

namespace VYTachoData {

// Offsets are 0-based: character 14 is at offset 13.
std::string CardNumber::DriverIdentification() const { return modConvert::BytesToText(Chars().first(14)); }
// The owner identification stops one short of the driver's, so offset 13 becomes the consecutive
// index.
std::string CardNumber::OwnerIdentification() const { return modConvert::BytesToText(Chars().first(13)); }
std::string CardNumber::CardConsecutiveIndex() const { return modConvert::BytesToText(Chars().subspan(13, 1)); }
std::string CardNumber::CardReplacementIndex() const { return modConvert::BytesToText(Chars().subspan(14, 1)); }
std::string CardNumber::CardRenewalIndex() const { return modConvert::BytesToText(Chars().subspan(15, 1)); }

}  // namespace VYTachoData
