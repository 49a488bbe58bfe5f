#pragma once
// How long each EF of a tachograph card must be, from the data dictionary:
// fixed sizes, and for the record lists of a first-generation card the record
// counts that the card's own EF Application_Identification states (the second
// generation fixes its counts). A download checks every EF against this, so
// that a card that ends a file early or answers in pieces never gives a
// card file that looks whole.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "TachographFiles.h"

namespace cardreader {

struct SizeRange {
    std::size_t min = 0, max = 0;
    bool Exact() const { return min == max; }
    bool Holds(std::size_t n) const { return n >= min && n <= max; }
};

// The card file records an EF's length in two bytes: a limit of the file
// format, not of the card.
constexpr std::size_t kLongestCardFileEntry = 0xFFFF;

// The size allowed for `ef` of `app` (null: the master file) on a card of the
// type, given the data of the application's EF Application_Identification.
// Nothing for an EF the tables do not know, or an unknown card type.
std::optional<SizeRange> AllowedSize(const TachographApplication* app, const EfSpec& ef, std::uint8_t cardType,
                                     ByteView applicationIdentification);

// What the data dictionary allows for `ef` of `app` on the card type: for
// the record lists of the first generation, over every record count it
// allows. AllowedSize must lie within; a card whose
// Application_Identification states other counts is not a card of the type.
std::optional<SizeRange> DictionarySize(const TachographApplication& app, const EfSpec& ef, std::uint8_t cardType);

// The length of a signature made by the card: 128 bytes (RSA-1024) in the
// first generation; in the second, r and s of the signing certificate's curve
// (`signingCertificate`, 64, 96 or 128 bytes when it cannot be parsed).
SizeRange SignatureSize(const TachographApplication& app, ByteView signingCertificate);

}  // namespace cardreader
