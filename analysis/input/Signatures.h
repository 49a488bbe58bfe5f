#pragma once
// Whether the data a report rests on is authentic: per input file, the
// signature state of the parts the report reads (activity days, vehicles,
// places, events; every block of a VU download).
#include <string>

#include "card/Card.h"
#include "model/Timeline.h"
#include "vu/Vu.h"
#include "vu2/VuDownload.h"

namespace corvane::analysis {

// The first part that failed, or why the file is unsigned, in `detail`.
FileCheck CheckSignatures(const VYTachoData::Card& card, const std::string& file);
FileCheck CheckSignatures(const VYTachoData::Vu& vu, const std::string& file);
FileCheck CheckSignatures(const VYTachoData::Gen2::VuDownload& vu, const std::string& file);

}  // namespace corvane::analysis
