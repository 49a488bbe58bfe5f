// tachodump: shows what tachograph files and certificates hold.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "CertCommand.h"
#include "DumpCommand.h"

namespace {

// Entry of the subcommand table: the first argument is compared with name, usage is printed under
// the dump usage, and run gets the arguments that follow the subcommand.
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

// Prints the dump form first and then one line per entry of kCommands, so a subcommand added to
// the table also shows up here.
void Usage(std::ostream& out) {
    out << "usage: tachodump [--json[=lean] [--compact] | --jsonl[=lean]] [--summary] [--lang LANG] [--max-size BYTES]\n"
           "                 [--test-root FILE] [--jobs N] FILE|FOLDER|- ...\n";
    for (const auto& command : kCommands) out << "       tachodump " << command.usage << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments at all, the usage goes to the error stream and the exit code is 2, the
    // same code an unreadable file gets.
    if (argc < 2) {
        Usage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help") {
        Usage(std::cout);
        std::cout << "\nDecodes a VU download, card file or container and prints a summary (kind, generation, holder\n"
                     "or vehicle, period, signatures; --summary: that alone), its object tree and a validation\n"
                     "summary, as text or as JSON (--compact: on one line; =lean: on one line, codes as bare numbers\n"
                     "without their texts). --test-root takes the test root instead of the settings: a 144-byte key\n"
                     "record (first generation) or a root certificate (second generation); the kind it got is noted\n"
                     "on the error stream. Several files or folders are decoded\n"
                     "on all cores, one document per file in input order (a JSON array, or JSON lines with --jsonl),\n"
                     "then a line counting files, errors and invalid signatures. Files in folders that are no\n"
                     "tachograph files (certificates, notes) are skipped with a note. Exit codes (the worst file's):\n"
                     "0 decoded with every signature valid, 1 decoded but unsigned, with invalid signatures or\n"
                     "field errors, 2 not readable or decodable.\n";
        return 0;
    }
    if (name == "--version") {
        std::cout << "tachodump " << CORVANE_VERSION << "\n";
        return 0;
    }
    // Subcommands are checked only after --help and --version. Their run gets argv from index 2,
    // so "tachodump cert a.crt" passes {"a.crt"}.
    for (const auto& command : kCommands)
        if (command.name == name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
    // Anything else, options such as --json included, goes to the dump with every argument after
    // the program name.
    return tachodump::RunDump(std::vector<std::string>(argv + 1, argv + argc));
}
