#pragma once
// The validation summary that follows every tree: one line per signed block
// or EF, or "unsigned" when the data carries no signature or no certificates.
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DumpVu.h"
#include "card/Card.h"
#include "container/Container.h"
#include "vu/Vu.h"

namespace tachodump {

struct Summary {
    std::vector<BlockValidation> blocks;
    // "european", "test" or "none".
    std::string certificate;
    // "no signatures" or "no certificates"; empty for signed data.
    std::string unsignedReason;

    // Signed, and every signature checked valid.
    bool AllValid() const;
};

Summary SummaryOf(const VYTachoData::Vu& vu);
Summary SummaryOf(const VYTachoData::Card& card);
// The summary of the container's payload.
Summary SummaryOf(const VYTachoData::Container& container);

// "Validation:" and one indented line per block ("Overview: valid test"),
// or "Validation: unsigned (no signatures)".
void PrintSummary(std::ostream& out, const Summary& summary);
// "Validation": [{"Block", "Valid", "Certificate"}...]; for unsigned data
// the array is empty and "Unsigned" carries the reason.
void AddSummary(nlohmann::ordered_json& document, const Summary& summary);

}  // namespace tachodump
