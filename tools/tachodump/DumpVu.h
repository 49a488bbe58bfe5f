#pragma once
// The object tree of a decoded VU download and its validation summary.
#include <string>
#include <vector>

#include "DumpValues.h"
#include "crypt/Gen2Chain.h"
#include "vu/Vu.h"

namespace tachodump {

void DumpVu(DumpContext& c, const VYTachoData::Vu& vu);

// One line per signed block present: its name (days as "Activity yyyy-mm-dd"),
// its Validation, and the step of the check that failed.
struct BlockValidation {
    std::string block;
    bool valid;
    // False for a block whose signature did not come with the data (cut off).
    bool carriesSignature = true;
    VYTachoData::modCrypt::SignatureStep failed = VYTachoData::modCrypt::SignatureStep::None;
    // Second-generation lines name their own root and what failed; empty:
    // the summary's certificate word and the step above.
    std::string certificate = {};
    std::string reason = {};
    // A certificate not valid when the data was signed; shown on valid lines too.
    std::string note = {};
};
// A second-generation line from its chain and signature check.
BlockValidation Gen2Line(std::string block, const VYTachoData::Gen2Verification& verification);
std::vector<BlockValidation> VuValidations(const VYTachoData::Vu& vu);

// "european", "test" or "none" for a CertificateType.
std::string CertificateTypeName(std::int32_t type);

}  // namespace tachodump
