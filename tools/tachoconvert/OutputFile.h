#pragma once
// Writes an output file so that it is either whole or not there: the data
// goes to a temporary file in the same folder, which replaces the target
// only once it is written and synced.
#include <stdexcept>
#include <string>

#include "values/Bytes.h"

namespace tachoconvert {

// Raised with a message naming the file and the system's reason, or that
// the file exists.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An existing file at path is replaced only with replace set. The new file
// gets the permissions the umask allows; nothing is left behind on failure.
void WriteOutput(const std::string& path, VYTachoData::ByteView data, bool replace);

// The message for an output that exists and may not be replaced.
std::string ExistsMessage(const std::string& path);

}  // namespace tachoconvert
