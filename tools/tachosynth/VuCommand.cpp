// tachosynth vu: writes a signed synthetic VU download.
#include <limits>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "Vu2Synth.h"
#include "VuSynth.h"

namespace tachosynth {
namespace {

// Counts: VuSynth checks each against the field that carries it.
int IntOption(CommandLine& args, std::string_view name, int fallback) {
    // The full int range is accepted here, so negative or oversized counts reach the generators'
    // own checks. For the second generation, that check is the record-array limit in Vu2Synth.
    return static_cast<int>(
        args.TakeNumber(name, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int RunVu(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o FILE is required");
    const auto pkiDir = args.Take("--pki");
    VuSynthOptions o;
    // The seed defaults to 1 and may be any 32-bit value.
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
    o.overSpeedingEvents = IntOption(args, "--overspeeding", o.overSpeedingEvents);
    o.timeAdjustments = IntOption(args, "--time-adjustments", o.timeAdjustments);
    o.companyLocks = IntOption(args, "--company-locks", o.companyLocks);
    o.controls = IntOption(args, "--controls", o.controls);
    // First-generation manufacturer blocks are written unless --no-manufacturer is given.
    o.manufacturerBlocks = !args.TakeFlag("--no-manufacturer");
    // --gen 3 selects version 2 of the second generation.
    const auto generation = args.TakeNumber("--gen", 1, 1, 3);
    const bool prefixed = args.TakeFlag("--prefixed");
    o.gen2ManufacturerBlocks = args.TakeFlag("--manufacturer");
    args.RequireAllTaken();

    // These mismatches are reported only after every option has been taken.
    if (o.gen2ManufacturerBlocks && generation < 2)
        throw std::invalid_argument("--manufacturer is for the second generation (the first has its blocks by default)");
    // Generation 2 and its version 2 ("generation 3" on the command line).
    // --pki DIR: the keys of `tachosynth pki -o DIR` of the generation written.
    if (generation >= 2) {
        if (prefixed) throw std::invalid_argument("--prefixed is for the first generation");
        const EccTestPki pki = pkiDir ? EccTestPki::Load(*pkiDir) : EccTestPki::Builtin();
        // Generation 2 becomes version 1 and generation 3 becomes version 2.
        return WriteDataFile(*out, Vu2Synth(pki, o, static_cast<int>(generation) - 1).Download());
    }
    // The first generation uses TestPki instead of the ECC test PKI, and only it honours
    // --prefixed.
    const TestPki pki = pkiDir ? TestPki::Load(*pkiDir) : TestPki::Builtin();
    return WriteDataFile(*out, VuSynth(pki, o).Download(prefixed));
}

}  // namespace tachosynth
