#pragma once
// Card data filed through VYBridge::Convert: the container (information
// record and card file) and the standard download file, named after the
// card holder.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "values/Bytes.h"

namespace cardreader {

struct FiledCard {
    VYTachoData::Bytes container;  // plain: information layer, then the card file
    VYTachoData::Bytes download;   // the card file (".ddd")
    std::string stem;              // "C_20240305_1407_J_Mueller_DF00000012345600"
};

// source: a card file, or a container of one (encrypted or not, whose
// information record is kept). Raises TachoError for data Convert refuses
// and when the result holds no card data.
FiledCard FileCard(VYTachoData::ByteView source, std::int32_t securityLevel, std::time_t when);

// Who a card file belongs to, from its EF Identification and the card type
// of EF Application_Identification (0 when unknown).
struct CardIdentity {
    std::uint8_t cardType = 0;
    std::string number;      // "DF00000012345600"
    std::string surname;     // of the holder (driver, workshop and control cards)
    std::string firstNames;
    std::string body;        // the workshop, control body or company
};
CardIdentity IdentityOf(VYTachoData::ByteView cardFile);

// "C_<UTC yyyymmdd_hhmm>_<first initial>_<surname>_<card number>" from the
// card file's EF Identification, made safe as a file name.
std::string CardDownloadStem(VYTachoData::ByteView cardFile, std::time_t when);

// Writes `bytes` under the name `wanted`, or wanted_2, wanted_3, ... when
// that is taken, so that a filed card never replaces another; the file
// appears whole or not at all. Returns the name used; raises std::system_error.
std::filesystem::path WriteNewFile(const std::filesystem::path& wanted, VYTachoData::ByteView bytes);

}  // namespace cardreader
