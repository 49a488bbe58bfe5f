#pragma once
#include <string>
#include <vector>

namespace tachodump {

// tachodump [--json] [--lang LANG] [--max-size BYTES] FILE: decodes a VU
// download, card file or container ("-" reads standard input) and prints its
// object tree and a validation summary. Exit code 0 when it decoded and every
// signature is valid; 1 when it decoded but is unsigned, has an invalid or
// missing signature, a field error or a field that cannot be shown; 2 when it
// cannot be read (empty, a directory, larger than the bound) or decoded
// (error number and byte offset on standard error).
int RunDump(const std::vector<std::string>& args);

}  // namespace tachodump
