// vu-simulator: plays a vehicle unit on a pseudo-terminal. Prints the
// terminal's path as the first line and serves until it is ended.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CardSynth.h"
#include "CommandLine.h"
#include "Simulator.h"
#include "TestPki.h"
#include "Vu2Synth.h"
#include "VuSynth.h"

namespace {

// Shared by the signal handler, the watchdog thread and Serve's loop; any one of them may end the
// run.
std::atomic<bool> stopRequested{false};

// Only sets the flag. Serve notices it after its current read times out or its current answers are
// sent.
void Stop(int) { stopRequested = true; }

// A whole number of the option's list, else std::invalid_argument naming the option.
int ListNumber(const std::string& item, const char* option) {
    std::size_t used = 0;
    int value = 0;
    try {
        // Base 0 accepts decimal, 0x hex and leading-zero octal, so "0x31" gives 49. Both
        // invalid_argument and out_of_range derive from logic_error, and turning them into used =
        // 0 makes the message name the option rather than stoi.
        value = std::stoi(item, &used, 0);
    } catch (const std::logic_error&) {
        used = 0;
    }
    // Rejects an empty item, and trailing characters such as the x in "2x", where used is 1 but
    // the size is 2.
    if (used == 0 || used != item.size())
        throw std::invalid_argument(std::string(option) + ": \"" + item + "\" is not a number");
    return value;
}

// Duplicates collapse in the set. An absent option gives an empty set, and an empty item as in
// "1,,2" is an error.
std::set<int> NumberList(const std::optional<std::string>& text, const char* option) {
    std::set<int> out;
    if (!text) return out;
    std::stringstream in(*text);
    for (std::string item; std::getline(in, item, ',');) out.insert(ListNumber(item, option));
    return out;
}

// "13=0x31,6=0xFA"
std::map<int, std::uint8_t> NegativeList(const std::optional<std::string>& text) {
    std::map<int, std::uint8_t> out;
    if (!text) return out;
    std::stringstream in(*text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) throw std::invalid_argument("--negative takes TREP=CODE,...");
        out[ListNumber(item.substr(0, eq), "--negative")] =
            static_cast<std::uint8_t>(ListNumber(item.substr(eq + 1), "--negative"));
    }
    return out;
}

vusim::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Reads the whole file as raw bytes.
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr const char* kUsage =
    "usage: vu-simulator [--gen 1|2|3] [--pki DIR] [--days N] [--seed S] [--card|--no-card]\n"
    "       [--data DOWNLOAD] [--card-file FILE] [--transcript FILE] [--manufacturer CODE]\n"
    "       [--manufacturer-blocks]\n"
    "       [--silent] [--ignore N] [--partial N] [--noise N] [--wrong-checksum TREP,..]\n"
    "       [--negative TREP=CODE,..] [--pending N] [--pending-delay MS] [--baud-ids 1,2,3,4,5]\n"
    "       [--swapped-keys]\n";

constexpr const char* kDescription =
    "Plays a vehicle unit on a pseudo-terminal and prints the terminal's path.\n"
    "Generation 1 (the default) serves TREP 01h..05h and the manufacturer blocks; generations\n"
    "2 and 3 serve every TREP of a signed second-generation download (version 1 or 2), every day.\n"
    "The data are signed with the built-in test PKI; --pki DIR (optional) signs a\n"
    "first-generation VU and card with the test PKI in DIR instead.\n"
    "--manufacturer-blocks serves the manufacturer blocks 11h and 13h of generations 2 and 3 too.\n"
    "--ignore N leaves the first N frames unanswered, as a VU does before its ignition is on.\n";

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> all(argv + 1, argv + argc);
        // Help and version are checked before any parsing, so they work whatever else is on the
        // command line.
        if (std::find(all.begin(), all.end(), "--help") != all.end()) {
            std::cout << kUsage << kDescription;
            return 0;
        }
        if (std::find(all.begin(), all.end(), "--version") != all.end()) {
            std::cout << "vu-simulator " << CORVANE_VERSION << "\n";
            return 0;
        }
        tachosynth::CommandLine args(all);
        const int gen = static_cast<int>(args.TakeNumber("--gen", 1));
        const auto pkiDir = args.Take("--pki");
        tachosynth::VuSynthOptions vuOptions;
        vuOptions.days = static_cast<int>(args.TakeNumber("--days", 28));
        vuOptions.seed = static_cast<std::uint32_t>(args.TakeNumber("--seed", 1));
        vuOptions.gen2ManufacturerBlocks = args.TakeFlag("--manufacturer-blocks");
        const bool noCard = args.TakeFlag("--no-card");
        // The card is on by default; giving --card overrides --no-card, so both flags together
        // leave the card in.
        const bool card = args.TakeFlag("--card") || !noCard;
        const auto dataFile = args.Take("--data");
        const auto cardFile = args.Take("--card-file");
        const auto transcriptFile = args.Take("--transcript");
        // -1 stands for no manufacturer code given.
        const long manufacturer = args.TakeNumber("--manufacturer", -1);

        vusim::Behaviour behaviour;
        behaviour.silent = args.TakeFlag("--silent");
        behaviour.ignoredFrames = static_cast<int>(args.TakeNumber("--ignore", 0));
        behaviour.partialAnswers = static_cast<int>(args.TakeNumber("--partial", 0));
        behaviour.noisyAnswers = static_cast<int>(args.TakeNumber("--noise", 0));
        behaviour.wrongChecksumTreps = NumberList(args.Take("--wrong-checksum"), "--wrong-checksum");
        behaviour.negative = NegativeList(args.Take("--negative"));
        behaviour.pendingCount = static_cast<int>(args.TakeNumber("--pending", 0));
        behaviour.pendingDelayMs = static_cast<std::uint32_t>(args.TakeNumber("--pending-delay", 0));
        if (auto ids = args.Take("--baud-ids")) behaviour.baudIdentifiers = NumberList(ids, "--baud-ids");
        behaviour.swappedKeyBytes = args.TakeFlag("--swapped-keys");
        args.RequireAllTaken();
        // The generation is checked only after every option has been taken.
        if (gen < 1 || gen > 3) throw std::invalid_argument("--gen takes 1, 2 or 3");

        // The loaded or built-in PKI signs the first-generation VU and the card. Generations 2 and
        // 3 always use the built-in ECC test PKI.
        const auto pki = pkiDir ? tachosynth::TestPki::Load(*pkiDir) : tachosynth::TestPki::Builtin();
        // Generation 2 synthesises download version 1 and generation 3 version 2. A --data file is
        // decoded by the parser for its generation.
        vusim::VuData data =
            gen == 1 ? vusim::FromDownload(dataFile ? ReadFile(*dataFile)
                                                    : tachosynth::VuSynth(pki, vuOptions).Download(true))
                     : vusim::FromGen2Download(dataFile ? ReadFile(*dataFile)
                                                        : tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(),
                                                                               vuOptions, gen - 1)
                                                              .Download());
        // Catches a --data file whose generation differs from --gen.
        if (data.generation != gen) throw std::invalid_argument("the download is of generation " + std::to_string(data.generation));
        // A card file takes precedence over a synthesised card; with the card off and no card
        // file, any card in the data is removed.
        if (cardFile) data.card = ReadFile(*cardFile);
        else if (card) data.card = tachosynth::CardSynth(pki, {}).File();
        if (!card && !cardFile) data.card.reset();
        // Only the low byte is used, so 0x1FF becomes 0xFF.
        if (manufacturer >= 0) vusim::SetManufacturerCode(data, static_cast<std::uint8_t>(manufacturer));

        std::ofstream transcript;
        if (transcriptFile) {
            transcript.open(*transcriptFile, std::ios::trunc);
            if (!transcript) throw std::runtime_error("cannot write " + *transcriptFile);
        }

        vusim::PtyLine line;
        vusim::Protocol protocol(std::move(data), behaviour);
        vusim::Simulator simulator(line, protocol, transcriptFile ? &transcript : nullptr);
        // The handlers are installed before the path is printed, so a caller that has read the
        // path can already end the simulator with SIGTERM.
        std::signal(SIGTERM, Stop);
        std::signal(SIGINT, Stop);
        std::signal(SIGHUP, Stop);
        // endl flushes, so a reader of the output sees the path straight away.
        std::cout << line.Path() << std::endl;
        // Ends with the program that started it, so that a test or demo that
        // dies does not leave a simulator behind.
        const pid_t parent = ::getppid();
        // When the parent exits, the process is reparented and getppid changes, which ends the
        // loop within 200 ms.
        std::thread watchdog([&] {
            while (!stopRequested && ::getppid() == parent) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stopRequested = true;
        });
        simulator.Serve(stopRequested);
        // Setting the flag again ends the watchdog's loop even when its parent is still alive, so
        // the join returns.
        stopRequested = true;
        watchdog.join();
        return 0;
    } catch (const std::exception& e) {
        // Every failure prints the reason and the usage and exits with 2.
        std::cerr << "vu-simulator: " << e.what() << "\n" << kUsage;
        return 2;
    }
}
