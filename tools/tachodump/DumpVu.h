#pragma once
// The object tree of a decoded VU download and its validation summary.
#include <string>
#include <vector>

#include "DumpValues.h"
#include "vu/Vu.h"

namespace tachodump {

void DumpVu(DumpContext& c, const VYTachoData::Vu& vu);

// One line per signed block present: its name (days as "Activity yyyy-mm-dd"),
// its Validation and the step of the check that failed.
struct BlockValidation {
    std::string block;
    bool valid;
    VYTachoData::modCrypt::SignatureStep failed;
};
std::vector<BlockValidation> VuValidations(const VYTachoData::Vu& vu);

// The validation summary: "Validation:" with a line per block in text (an
// invalid one says which certificate or the signature failed), a
// "Validation" list of {Block, Valid, Certificate, Failed} in JSON.
// equipment names the certificate below the member state's ("VU", "card").
void PutValidation(TreeWriter& out, bool json, const std::vector<BlockValidation>& lines,
                   std::int32_t certificateType, std::string_view equipment);

// "european", "test" or "none" for a CertificateType.
std::string CertificateTypeName(std::int32_t type);

}  // namespace tachodump
