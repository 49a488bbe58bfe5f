// tachodump: shows what tachograph files and certificates hold.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "CertCommand.h"
#include "DumpCommand.h"

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>&);
};

// One line per subcommand.
constexpr Command kCommands[] = {
    {"cert", "cert FILE [ISSUER]  check a certificate of either generation against its issuer or the roots",
     tachodump::RunCert},
};

int Usage() {
    std::cerr << "usage: tachodump COMMAND ...\n";
    for (const auto& command : kCommands) std::cerr << "  " << command.usage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    for (const auto& command : kCommands)
        if (command.name == name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
    return tachodump::RunDump(std::vector<std::string>(argv + 1, argv + argc));
}
