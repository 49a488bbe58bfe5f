#pragma once
// Collects what the input sources say about each driver and hands out one
// normalised timeline per driver, however many files spoke of them.
#include <map>
#include <string>
#include <vector>

#include "model/Timeline.h"

namespace corvane::analysis {

class TimelineSet {
public:
    // The driver's timeline being collected; made on first use. Name and
    // card number are taken from the first source that gives them.
    DriverTimeline& Driver(const std::string& id, const std::string& name, const std::string& cardNumber);

    // Every driver, ordered by name then id, each normalised (see Normalise).
    std::vector<DriverTimeline> Finish();

    // Joins and de-duplicates the periods of each driver whose collection
    // has grown well past its last compaction, so that many files of the
    // same drivers (downloads repeating the same days) stay within bounds.
    // The result of Finish does not change.
    void Compact();

    // The files read, with their signature state, in the order read.
    void AddFile(FileCheck check) { files_.push_back(std::move(check)); }
    const std::vector<FileCheck>& Files() const { return files_; }

private:
    std::map<std::string, DriverTimeline> drivers_;
    std::vector<FileCheck> files_;
    std::map<std::string, std::size_t> compacted_;  // periods per driver after its last compaction
    static constexpr std::size_t kCompactFrom = 4096;
};

// Sorts and de-duplicates everything the sources gave. Recorded activities
// win over Unknown; where two sources recorded the same time (a day on the
// card and in the VU, or two downloads of one card) the first in time order
// is kept. Gaps between the first and the last period become Unknown, and
// neighbours alike in everything are joined.
void Normalise(DriverTimeline& timeline);

}  // namespace corvane::analysis
