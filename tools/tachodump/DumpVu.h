#pragma once
// The object tree of a decoded VU download and its validation summary.
#include <string>
#include <vector>

#include "DumpValues.h"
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
};
std::vector<BlockValidation> VuValidations(const VYTachoData::Vu& vu);

// "european", "test" or "none" for a CertificateType.
std::string CertificateTypeName(std::int32_t type);

}  // namespace tachodump
