#pragma once
// tachodump of second-generation VU downloads (both versions): every block
// with its record arrays, then the validation summary. Exit codes as for
// the first generation: 0 all valid, 1 something invalid, 2 undecodable.
#include <string>
#include <vector>

#include "DumpVu.h"
#include "TreeWriter.h"
#include "values/Bytes.h"
#include "vu2/VuDownload.h"

namespace tachodump {

// The tree of a decoded download, and its summary lines.
void PutVu2(DumpContext& c, const VYTachoData::Gen2::VuDownload& download);
std::vector<BlockValidation> Vu2Validations(const VYTachoData::Gen2::VuDownload& download);

}  // namespace tachodump
