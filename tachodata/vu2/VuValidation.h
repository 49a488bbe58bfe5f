#pragma once
// Checks the signature of every block of a second-generation download
// under the certificates of its overview.
#include <cstdint>
#include <string_view>
#include <vector>

#include "crypt/Gen2Chain.h"
#include "vu2/VuDownload.h"

namespace VYTachoData::Gen2 {

struct BlockValidation {
    std::uint8_t trep;
    std::string_view block;  // the data dictionary's name of the block
    Gen2Verification result;
};

// The chain is checked once, then the blocks' signatures on up to threads
// threads (0: one per core); downloads of few blocks stay on the caller's
// thread. The result is the same for any number of threads.
std::vector<BlockValidation> Validate(const VuDownload& download, unsigned threads = 0);

}  // namespace VYTachoData::Gen2
