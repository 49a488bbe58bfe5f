// tachosynth: generates deterministic, correctly signed tachograph test data.
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "Commands.h"

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(tachosynth::CommandLine&);
};

// One line per subcommand.
constexpr Command kCommands[] = {
    {"pki", "pki -o DIR [--keys KEYDIR] [--install]  write the test PKI (built-in keys, or those of KEYDIR);\n"
            "    --install also sets TestRootKey and TestRootCertificate in the user's settings", tachosynth::RunPki},
    {"keys", "keys -o DIR [--install]     write a test PKI with freshly generated keys", tachosynth::RunKeys},
    {"vu", "vu -o FILE [--gen 1|2|3] [--pki DIR] [--days N] [--seed S] [--insertions N] [--changes N]\n"
           "     [--places N] [--conditions N] [--events N] [--faults N] [--overspeeding N]\n"
           "     [--time-adjustments N] [--calibrations N] [--speed-blocks N] [--company-locks N]\n"
           "     [--controls N] [--no-manufacturer] [--prefixed] [--manufacturer]  write a signed synthetic VU download\n"
           "     (generation 2 and 3 are signed with the ECC test PKI, of DIR with --pki; --manufacturer adds their blocks 11h and 13h)", tachosynth::RunVu},
    {"card", "card -o FILE [--pki DIR] [--type driver|workshop|control|company] [--seed S] [--no-wrap]\n"
             "     [--overstated-lengths] [--gen 1|2 [--card-version 1|2] [--gen2-only]]\n"
             "     write a signed synthetic card file (--gen 2: with the second-generation application)",
     tachosynth::RunCard},
    {"fleet", "fleet -o DIR [--pki DIR] [--drivers N] [--vehicles M] [--months K]\n"
              "     write the card files and VU downloads of a fleet, with fleet.json (expected gaps, overdue items)",
     tachosynth::RunFleet},
};

void PrintUsage(std::ostream& out) {
    out << "usage: tachosynth COMMAND [OPTIONS]\n       tachosynth --help | --version\n";
    for (const auto& command : kCommands) out << "  " << command.usage << "\n";
}

int Usage() {
    PrintUsage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "tachosynth " << CORVANE_VERSION << "\n";
        return 0;
    }
    for (const auto& command : kCommands) {
        if (command.name != name) continue;
        tachosynth::CommandLine args(std::vector<std::string>(argv + 2, argv + argc));
        try {
            return command.run(args);
        } catch (const std::invalid_argument& e) {
            std::cerr << "tachosynth " << name << ": " << e.what() << "\n";
            return Usage();
        } catch (const std::exception& e) {
            std::cerr << "tachosynth " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    return Usage();
}
