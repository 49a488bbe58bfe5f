// tachosynth card: writes a signed synthetic card file.
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "CardSynth.h"
#include "Commands.h"

namespace tachosynth {
namespace {

CardKind KindOf(const std::string& name) {
    if (name == "driver") return CardKind::Driver;
    if (name == "workshop") return CardKind::Workshop;
    if (name == "control") return CardKind::Control;
    if (name == "company") return CardKind::Company;
    throw std::invalid_argument("--type must be driver, workshop, control or company");
}

std::uint32_t Seed(const std::string& text) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value > 0xFFFFFFFFul) throw std::invalid_argument("--seed needs a number");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

int RunCard(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o FILE is required");
    const auto pkiDir = args.Take("--pki");
    CardSynthOptions o;
    o.kind = KindOf(args.Take("--type").value_or("driver"));
    o.seed = Seed(args.Take("--seed").value_or("1"));
    o.wrap = !args.TakeFlag("--no-wrap");
    o.overstatedLengths = args.TakeFlag("--overstated-lengths");
    args.RequireAllTaken();

    const TestPki pki = pkiDir ? TestPki::Load(*pkiDir) : TestPki::Builtin();
    const Bytes file = CardSynth(pki, o).File();
    std::ofstream stream(*out, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    stream.close();
    if (!stream) throw std::runtime_error("cannot write " + *out);
    std::cout << "wrote " << file.size() << " bytes to " << *out << "\n";
    return 0;
}

}  // namespace tachosynth
