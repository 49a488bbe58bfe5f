#pragma once
// Code texts of second-generation data types that the first generation has
// no class for.
#include <cstdint>
#include <string>
#include <string_view>

namespace VYTachoData::Gen2 {

std::string GenerationText(std::int32_t code, std::string_view language);
std::string OperationTypeText(std::int32_t code, std::string_view language);
std::string AuthenticationStatusText(std::int32_t code, std::string_view language);
std::string LoadTypeText(std::int32_t code, std::string_view language);
std::string ManualInputFlagText(std::int32_t code, std::string_view language);
std::string ConsentText(std::int32_t code, std::string_view language);
// Kind of card in one slot (a half of CardSlotsStatus).
std::string SlotCardTypeText(std::int32_t code, std::string_view language);

}  // namespace VYTachoData::Gen2
