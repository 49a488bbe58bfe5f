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

// What a file is and whom it speaks of, for the lines that open its document.
struct Headline {
    std::string kind;     // "driver card", "VU download", "container (driver card)", ...
    int generation = 1;   // 2 also for a card with both applications
    std::string holder;   // cards: the holder, or the workshop, control body or company
    std::string vehicle;  // VU downloads: VIN and registration
    std::string from, to; // yyyy-mm-dd of the period a VU download covers; empty when unknown
};

Headline HeadlineOf(const VYTachoData::Vu& vu);
Headline HeadlineOf(const VYTachoData::Card& card);
Headline HeadlineOf(const VYTachoData::Gen2::VuDownload& download);
Headline HeadlineOf(const VYTachoData::Container& container);

// "Summary": Kind, Generation, Holder or Vehicle, Period (when known) and
// Signatures ("valid (test)", "INVALID: 2 of 9 blocks", "unsigned (no
// signatures)"), the same in text and JSON.
void PutHeadline(TreeWriter& out, const Headline& headline, const Summary& summary);

// Text: "Validation:" and one indented line per block ("Overview: valid
// test", an invalid one with what failed: "INVALID test, VU certificate
// failed"), or "Validation: unsigned (no signatures)".
// JSON: "Validation": [{"Block", "Valid", "Certificate"[, "Failed"]}...]; for
// unsigned data the array is empty and "Unsigned" carries the reason; for a
// national card "Unchecked" says that its signatures are not checked.
void PutSummary(TreeWriter& out, bool json, const Summary& summary);

}  // namespace tachodump
