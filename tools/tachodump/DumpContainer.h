#pragma once
// tachodump for card files and containers: the container's information
// record, then its payload, with the same summary and exit codes as for VU files.
#include <string>

#include "TreeWriter.h"
#include "values/Bytes.h"

namespace tachodump {

// True for a card file or a container with an encryption or information layer.
bool IsCardOrContainer(VYTachoData::ByteView data);

int DumpCardOrContainer(const VYTachoData::Bytes& data, const std::string& file, const OutputFormat& format,
                        const std::string& language);

}  // namespace tachodump
