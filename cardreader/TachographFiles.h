#pragma once
// The files of a tachograph card that a download reads, declared once as
// data: the common EFs of the master file and, per tachograph application,
// its EFs in download order with the card types that carry them.
#include <cstdint>
#include <span>
#include <string_view>

#include "Apdu.h"

namespace cardreader {

// typeOfTachographCardId, the first byte of EF Application_Identification.
enum class CardType : std::uint8_t { Driver = 1, Workshop = 2, Control = 3, Company = 4 };

// The bits of EfSpec::cardTypes: bit n for card type n.
namespace CardTypeBits {
constexpr std::uint8_t Of(CardType t) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(t)); }
constexpr std::uint8_t D = Of(CardType::Driver), W = Of(CardType::Workshop), C = Of(CardType::Control),
                       K = Of(CardType::Company), All = D | W | C | K;
}  // namespace CardTypeBits

struct EfSpec {
    std::uint16_t fid;
    std::string_view name;
    bool isSigned;
    std::uint8_t cardTypes;  // bit n: card type n carries the EF
    bool optional;           // may be missing on a card of these types
};

struct TachographApplication {
    std::string_view name;
    Bytes aid;
    std::uint8_t dataTag;  // the card-file entry type of its EFs; signatures dataTag + 1
    std::span<const EfSpec> files;  // Application_Identification first
};

// EF ICC and EF IC of the master file.
std::span<const EfSpec> CommonFiles();
// DF Tachograph, then DF Tachograph_G2 (second-generation cards only).
std::span<const TachographApplication> TachographApplications();

// Whether an EF is read from a card of the given typeOfTachographCardId
// (never for a type other than 1 to 4).
bool CarriedBy(const EfSpec& ef, std::uint8_t cardType);

// What a finished download writes into EF Card_Download of the card type:
// a driver card's LastCardDownload (TimeReal `now`), a workshop card's
// calibration counter (reset to 0). Nothing (fid 0) for other cards.
struct DownloadMark {
    std::uint16_t fid = 0;
    Bytes data;
};
DownloadMark DownloadMarkOf(std::uint8_t cardType, std::uint32_t now);

}  // namespace cardreader
