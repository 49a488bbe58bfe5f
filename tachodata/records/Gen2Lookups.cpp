/*
 * Gives the text of second-generation codes from small two-language tables through lookup::TextOf,
 * where a code missing from its table falls back to either the unknown or the reserved text,
 * chosen per function. SlotCardTypeText decodes through CardSlotsStatus instead of a table.
 */
#include "records/Gen2Lookups.h"

#include "lookup/CardSlotsStatus.h"
#include "lookup/LookupTable.h"

namespace VYTachoData::Gen2 {
namespace {

using lookup::Row;

// Each row pairs a code with an English and a German text; the language argument picks one.
constexpr Row kGeneration[] = {
    {1, {"Generation 1", "Generation 1"}},
    {2, {"Generation 2", "Generation 2"}},
};
// Code 0 has its own RFU row; codes above 3 fall back to the reserved text.
constexpr Row kOperationType[] = {
    {0, {"RFU", "RFU"}},
    {1, {"Load operation", "Beladung"}},
    {2, {"Unload operation", "Entladung"}},
    {3, {"Simultaneous load/unload operation", "Gleichzeitige Be-/Entladung"}},
};
constexpr Row kAuthenticationStatus[] = {
    {0, {"Not authenticated", "Nicht authentifiziert"}},
    {1, {"Authenticated", "Authentifiziert"}},
};
constexpr Row kLoadType[] = {
    {0, {"Undefined", "Nicht festgelegt"}},
    {1, {"Goods", "Güter"}},
    {2, {"Passengers", "Fahrgäste"}},
};
constexpr Row kManualInputFlag[] = {
    {0, {"No entry", "Keine Eingabe"}},
    {1, {"Manual entries", "Manuelle Eingaben"}},
};
constexpr Row kConsent[] = {
    {0, {"Not given", "Nicht erteilt"}},
    {1, {"Given", "Erteilt"}},
};

}  // namespace

// Codes other than 1 and 2, such as 0, get the unknown text.
std::string GenerationText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kGeneration, code, lookup::kUnknown, language);
}
std::string OperationTypeText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kOperationType, code, lookup::kReserved, language);
}
std::string AuthenticationStatusText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kAuthenticationStatus, code, lookup::kReserved, language);
}
std::string LoadTypeText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kLoadType, code, lookup::kReserved, language);
}
std::string ManualInputFlagText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kManualInputFlag, code, lookup::kUnknown, language);
}
std::string ConsentText(std::int32_t code, std::string_view language) {
    return lookup::TextOf(kConsent, code, lookup::kUnknown, language);
}

// Only the low four bits reach CardSlotsStatus, so 21h and 01h give the same text.
std::string SlotCardTypeText(std::int32_t code, std::string_view language) {
    CardSlotsStatus status;
    status.setValue(code & 0x0F);
    return status.ToString(0, language);
}

}  // namespace VYTachoData::Gen2
