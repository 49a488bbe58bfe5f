#pragma once
// tachodump of second-generation VU downloads (both versions): every block
// with its record arrays, then the validation summary. Exit codes as for
// the first generation: 0 all valid, 1 something invalid, 2 undecodable.
#include <string>

#include "values/Bytes.h"

namespace tachodump {

int DumpVu2(const VYTachoData::Bytes& data, const std::string& file, bool json, const std::string& language);

}  // namespace tachodump
