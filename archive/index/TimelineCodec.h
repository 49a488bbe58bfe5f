#pragma once
// A driver's or card slot's timeline as compact bytes, the form the archive
// keeps per download and subject. Each model type lists its members once
// (Members below); the same list writes and reads. Integers are zigzag
// varints, so times and durations take a few bytes each.
#include <stdexcept>

#include "model/Timeline.h"
#include "values/Bytes.h"

namespace corvane::archive {

VYTachoData::Bytes EncodeTimeline(const analysis::DriverTimeline& timeline);
// std::runtime_error when the bytes are damaged.
analysis::DriverTimeline DecodeTimeline(VYTachoData::ByteView bytes);

}  // namespace corvane::archive
