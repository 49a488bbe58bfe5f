// tachosynth vu: writes a signed synthetic VU download.
#include <limits>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "VuSynth.h"

namespace tachosynth {
namespace {

// Counts: VuSynth checks each against the field that carries it.
int IntOption(CommandLine& args, std::string_view name, int fallback) {
    return static_cast<int>(
        args.TakeNumber(name, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int RunVu(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o FILE is required");
    const auto pkiDir = args.Take("--pki");
    VuSynthOptions o;
    o.seed = static_cast<std::uint32_t>(args.TakeNumber("--seed", 1, 0, 0xFFFFFFFF));
    o.days = IntOption(args, "--days", o.days);
    o.cardInsertions = IntOption(args, "--insertions", o.cardInsertions);
    o.activityChanges = IntOption(args, "--changes", o.activityChanges);
    o.places = IntOption(args, "--places", o.places);
    o.specificConditions = IntOption(args, "--conditions", o.specificConditions);
    o.events = IntOption(args, "--events", o.events);
    o.faults = IntOption(args, "--faults", o.faults);
    o.calibrations = IntOption(args, "--calibrations", o.calibrations);
    o.speedBlocks = IntOption(args, "--speed-blocks", o.speedBlocks);
    o.manufacturerBlocks = !args.TakeFlag("--no-manufacturer");
    const bool prefixed = args.TakeFlag("--prefixed");
    args.RequireAllTaken();

    const TestPki pki = pkiDir ? TestPki::Load(*pkiDir) : TestPki::Builtin();
    return WriteDataFile(*out, VuSynth(pki, o).Download(prefixed));
}

}  // namespace tachosynth
