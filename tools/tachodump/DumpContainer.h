#pragma once
// tachodump for card files and containers: the container's information
// record, then its payload, with the same summary and exit codes as for VU files.
#include <string>

#include "values/Bytes.h"

namespace tachodump {

int DumpCardOrContainer(const VYTachoData::Bytes& data, const std::string& file, bool json, const std::string& language);

}  // namespace tachodump
