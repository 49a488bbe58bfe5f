// tachosynth fleet: card files and VU downloads of a whole synthetic fleet.
#include <iostream>

#include "Commands.h"
#include "FleetSynth.h"

namespace tachosynth {

// All options are taken before RequireAllTaken, so a misspelt option fails before any file is
// written. Absent sizes keep the FleetOptions defaults, and out-of-range sizes throw.
int RunFleet(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o DIR is required");
    const auto pkiDir = args.Take("--pki");
    FleetOptions o;
    o.drivers = static_cast<int>(args.TakeNumber("--drivers", o.drivers, 1, 10000));
    o.vehicles = static_cast<int>(args.TakeNumber("--vehicles", o.vehicles, 1, 10000));
    o.months = static_cast<int>(args.TakeNumber("--months", o.months, 1, 60));
    args.RequireAllTaken();
    const TestPki pki = pkiDir ? TestPki::Load(*pkiDir) : TestPki::Builtin();
    // FleetPlan also throws for more than two drivers per vehicle, for example --drivers 7
    // --vehicles 3. WriteFleet overwrites files of the same name below DIR.
    const FleetFiles files = WriteFleet(FleetPlan(o), pki, *out);
    std::cout << "wrote " << files.cards << " card files and " << files.vus << " VU downloads (" << files.bytes << " bytes) to " << *out
              << "\n";
    return 0;
}

}  // namespace tachosynth
