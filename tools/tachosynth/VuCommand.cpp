// tachosynth vu: writes a signed synthetic VU download.
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "VuSynth.h"

namespace tachosynth {
namespace {

int IntOption(CommandLine& args, std::string_view name, int fallback) {
    const auto text = args.Take(name);
    if (!text) return fallback;
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(*text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text->size()) throw std::invalid_argument(std::string(name) + " needs a number");
    return value;
}

}  // namespace

int RunVu(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o FILE is required");
    const auto pkiDir = args.Take("--pki");
    VuSynthOptions o;
    o.seed = static_cast<std::uint32_t>(IntOption(args, "--seed", 1));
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
    const Bytes download = VuSynth(pki, o).Download(prefixed);
    std::ofstream file(*out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(download.data()), static_cast<std::streamsize>(download.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + *out);
    std::cout << "wrote " << download.size() << " bytes to " << *out << "\n";
    return 0;
}

}  // namespace tachosynth
