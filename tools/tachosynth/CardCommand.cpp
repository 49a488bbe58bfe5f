// tachosynth card: writes a signed synthetic card file, with --gen 2 both
// applications (--gen2-only: the second alone, --card-version 1: its first version).
#include <stdexcept>
#include <string>

#include "CardSynth.h"
#include "CardSynthG2.h"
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

}  // namespace

int RunCard(CommandLine& args) {
    const auto out = args.Take("-o");
    if (!out) throw std::invalid_argument("-o FILE is required");
    const auto pkiDir = args.Take("--pki");
    CardSynthOptions o;
    o.kind = KindOf(args.Take("--type").value_or("driver"));
    o.seed = static_cast<std::uint32_t>(args.TakeNumber("--seed", 1, 0, 0xFFFFFFFF));
    o.wrap = !args.TakeFlag("--no-wrap");
    o.overstatedLengths = args.TakeFlag("--overstated-lengths");
    const auto generation = args.TakeNumber("--gen", 1, 1, 2);
    CardSynthG2Options g2{o, static_cast<int>(args.TakeNumber("--card-version", 2, 1, 2)), !args.TakeFlag("--gen2-only")};
    args.RequireAllTaken();

    // --pki DIR: the keys of `tachosynth pki -o DIR`, of both generations for a second-generation card.
    const TestPki pki = pkiDir ? TestPki::Load(*pkiDir) : TestPki::Builtin();
    if (generation == 1) return WriteDataFile(*out, CardSynth(pki, o).File());
    const EccTestPki ecc = pkiDir ? EccTestPki::Load(*pkiDir) : EccTestPki::Builtin();
    return WriteDataFile(*out, CardSynthG2(pki, ecc, g2).File());
}

}  // namespace tachosynth
