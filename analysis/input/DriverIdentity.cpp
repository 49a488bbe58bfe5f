/*
 * Builds the driver keys and display names all inputs use. A key joins the issuing state with the
 * first 14 characters of the card number; for example, state 7 with a 16-character number gives
 * "7:" followed by its first 14 characters.
 */
#include "input/DriverIdentity.h"

namespace corvane::analysis {

std::string DriverKey(int nation, const std::string& cardNumber) {
    return std::to_string(nation) + ":" + cardNumber.substr(0, 14);
}

std::string DriverKey(const VYTachoData::FullCardNumber& card) {
    return DriverKey(card.CardIssuingMemberState()->Value(), card.ToString());
}

std::string HolderNameText(const std::string& surname, const std::string& firstNames) {
    return firstNames.empty() ? surname : surname + ", " + firstNames;
}

std::string HolderNameText(const VYTachoData::HolderName& name) {
    return HolderNameText(name.HolderSurename()->ToString(), name.HolderFirstNames()->ToString());
}

}  // namespace corvane::analysis
