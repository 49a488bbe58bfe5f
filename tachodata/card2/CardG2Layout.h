#pragma once
// How the data of each EF reads: a fixed part, then (for the lists) as many
// records of one type as the EF holds.
#include <cstdint>
#include <string_view>

#include "card2/CardG2Files.h"
#include "records/FieldDecl.h"

namespace VYTachoData::Gen2 {

struct CardG2Layout {
    std::string_view name;                        // data dictionary name of the EF's content
    const records::RecordDecl* head;              // the fixed part; null when the EF is a list only
    std::string_view listName;                    // the list's field name
    const records::RecordDecl* item = nullptr;    // its records; null when the EF has no list
};

// Null for an identifier the application does not define and for the EFs
// whose layout depends on a card type that is not known (kind 0).
const CardG2Layout* LayoutOf(std::uint16_t fid, std::uint8_t cardType);

}  // namespace VYTachoData::Gen2
