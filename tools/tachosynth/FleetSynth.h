#pragma once
// The files of a synthetic fleet (FleetPlan): first-generation driver card
// files and VU downloads that agree with each other, signed with a test PKI.
#include <filesystem>
#include <string>

#include "FleetPlan.h"
#include "TestPki.h"

namespace tachosynth {

struct FleetFiles {
    std::size_t cards = 0, vus = 0, bytes = 0;
};

// Writes cards/ and vus/ below dir, and fleet.json: the drivers, vehicles,
// downloads and the answers (overdue items and gaps) an archive must find.
FleetFiles WriteFleet(const FleetPlan& plan, const TestPki& pki, const std::filesystem::path& dir);

// One card download of driver d on day (a day number of the plan).
Bytes FleetCardFile(const FleetPlan& plan, const TestPki& pki, int d, std::int64_t day);
// Download n of vehicle v.
Bytes FleetVuFile(const FleetPlan& plan, const TestPki& pki, int v, std::size_t n);

}  // namespace tachosynth
