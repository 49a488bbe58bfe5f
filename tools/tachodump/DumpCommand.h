#pragma once
#include <string>
#include <vector>

namespace tachodump {

// tachodump [--json] [--lang LANG] FILE: decodes a VU download and prints
// its object tree and a validation summary. Exit code 0 when it decoded and
// every signature is valid, 1 when it decoded with invalid signatures or
// field errors, 2 when it cannot be read or decoded (error number and byte
// offset on standard error).
int RunDump(const std::vector<std::string>& args);

}  // namespace tachodump
