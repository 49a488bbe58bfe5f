#include "input/DriverIdentity.h"

namespace corvane::analysis {

std::string DriverKey(int nation, const std::string& cardNumber) {
    return std::to_string(nation) + ":" + cardNumber.substr(0, 14);
}

std::string DriverKey(const VYTachoData::FullCardNumber& card) {
    return DriverKey(card.CardIssuingMemberState()->Value(), card.ToString());
}

std::string HolderNameText(const VYTachoData::HolderName& name) {
    std::string surname = name.HolderSurename()->ToString(), first = name.HolderFirstNames()->ToString();
    return first.empty() ? surname : surname + ", " + first;
}

}  // namespace corvane::analysis
