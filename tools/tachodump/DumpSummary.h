#pragma once
// The validation summary that follows every tree: one line per signed block
// or EF, or "unsigned" when the data carries no signature or no certificates.
#include <string>
#include <vector>

#include "DumpVu.h"
#include "TreeWriter.h"
#include "card/Card.h"
#include "container/Container.h"
#include "vu/Vu.h"
#include "vu2/VuDownload.h"

namespace tachodump {

struct Summary {
    std::vector<BlockValidation> blocks;
    // "european", "test" or "none".
    std::string certificate;
    // "no signatures" or "no certificates"; empty for signed data.
    std::string unsignedReason;
    // The certificate below the member state's: "VU" or "card".
    std::string equipment;
    // Signatures outside the European chain, named instead of checked.
    std::string unchecked = {};

    // Signed, and every signature checked valid.
    bool AllValid() const;
};

Summary SummaryOf(const VYTachoData::Vu& vu);
Summary SummaryOf(const VYTachoData::Card& card);
Summary SummaryOf(const VYTachoData::Gen2::VuDownload& download);
// The summary of the container's payload.
Summary SummaryOf(const VYTachoData::Container& container);

// Text: "Validation:" and one indented line per block ("Overview: valid
// test", an invalid one with what failed: "INVALID test, VU certificate
// failed"), or "Validation: unsigned (no signatures)".
// JSON: "Validation": [{"Block", "Valid", "Certificate"[, "Failed"]}...]; for
// unsigned data the array is empty and "Unsigned" carries the reason; for a
// national card "Unchecked" says that its signatures are not checked.
void PutSummary(TreeWriter& out, bool json, const Summary& summary);

}  // namespace tachodump
