#pragma once
// Reads one download file of any kind the decoders know (card file, VU
// download, container) into the timelines of the drivers it speaks of.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "timeline/TimelineSet.h"
#include "values/Bytes.h"

namespace corvane::analysis {

// A file that could not be read or decoded; what says why.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// source names the file in the report. Field errors the VU decoder traps
// (error 380 after a complete walk) leave the rest readable; any other
// decoding error raises InputError.
void ReadDownload(VYTachoData::ByteView data, const std::string& source, TimelineSet& set);
void ReadDownloadFile(const std::filesystem::path& file, TimelineSet& set);

}  // namespace corvane::analysis
