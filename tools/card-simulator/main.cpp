// card-simulator: plays a tachograph card from a card file in the virtual
// reader of vsmartcard (vpcd) listening on 127.0.0.1:PORT, until it is
// ended. --free-port prints a port to configure the reader with and ends.
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <sstream>
#include <stdexcept>

#include "CommandLine.h"
#include "TestPki.h"
#include "TestPkiEcc.h"
#include "sim/SimulatedCard.h"
#include "sim/VpcdLink.h"
#include "../StandardOptions.h"

namespace {

// Set by the signal handler and given to PlayCard, which watches it to end play.
std::atomic<bool> stopRequested{false};

// Does nothing but set the flag; the play loop notices it and returns, so main can still report a
// pulled card.
void Stop(int) { stopRequested = true; }

cardsim::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // istreambuf_iterator reads raw bytes, keeping whitespace and zero bytes that formatted
    // extraction would skip.
    return {std::istreambuf_iterator<char>(in), {}};
}

// The KEY=VALUE items of a comma-separated option value.
std::vector<std::pair<std::string, std::string>> Items(const std::optional<std::string>& text, const char* option,
                                                       const char* form) {
    std::vector<std::pair<std::string, std::string>> items;
    if (!text) return items;
    std::stringstream in(*text);
    // Splits on commas. An item without '=' throws, and so does an empty item between two commas.
    // Only the first '=' splits, so the value keeps any later ones.
    for (std::string item; std::getline(in, item, ',');) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) throw std::invalid_argument(std::string(option) + " takes " + form);
        items.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return items;
}

// "B0=6700,2A:0504=6982": INS[:FID]=SW, all hexadecimal.
std::vector<cardsim::StatusRule> StatusRules(const std::optional<std::string>& text) {
    std::vector<cardsim::StatusRule> rules;
    for (const auto& [command, sw] : Items(text, "--status", "INS[:FID]=SW,...")) {
        const auto colon = command.find(':');
        cardsim::StatusRule rule;
        // With no colon, substr(0, npos) takes the whole command as INS. For "2A:0504=6982" the
        // rule is INS 0x2A, FID 0x0504 and SW 0x6982. Non-hex text makes stoul throw
        // invalid_argument, which main answers with the usage.
        rule.ins = static_cast<std::uint8_t>(std::stoul(command.substr(0, colon), nullptr, 16));
        // fid is set only when a colon is present.
        if (colon != std::string::npos) rule.fid = static_cast<std::uint16_t>(std::stoul(command.substr(colon + 1), nullptr, 16));
        rule.sw = static_cast<std::uint16_t>(std::stoul(sw, nullptr, 16));
        rules.push_back(rule);
    }
    return rules;
}

// "0520=5,0504=100": FID=LENGTH, the identifier hexadecimal.
std::map<std::uint16_t, std::size_t> Truncations(const std::optional<std::string>& text) {
    std::map<std::uint16_t, std::size_t> cuts;
    for (const auto& [fid, length] : Items(text, "--truncate", "FID=LENGTH,..."))
        cuts[static_cast<std::uint16_t>(std::stoul(fid, nullptr, 16))] = std::stoul(length);
    return cuts;
}

// Maps the card type byte of the card file. Any value outside 1 to 4 throws invalid_argument, so
// main prints the usage and returns 2.
tachosynth::Equipment EquipmentOf(std::uint8_t cardType) {
    switch (cardType) {
        case 1: return tachosynth::Equipment::DriverCard;
        case 2: return tachosynth::Equipment::WorkshopCard;
        case 3: return tachosynth::Equipment::ControlCard;
        case 4: return tachosynth::Equipment::CompanyCard;
        default: throw std::invalid_argument("the card file names no known card type");
    }
}

// --pki names the keys of the first generation; the second generation's are the built-in ones.
constexpr const char* kUsage =
    "usage: card-simulator --card FILE [--pki DIR] [--port N] [--protocol 0|1]\n"
    "       card-simulator --free-port\n"
    "       [--remove-after N] [--status INS[:FID]=SW,..] [--delay MS] [--get-response]\n"
    "       [--mute-after N] [--more-data-forever] [--read-limit N] [--truncate FID=LENGTH,..]\n"
    "       [--signature-length N] [--no-odd-read]\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = corvane::tools::AnswerStandardOption(argc, argv, "card-simulator", kUsage, CORVANE_VERSION))
        return *answered;
    try {
        tachosynth::CommandLine args(std::vector<std::string>(argv + 1, argv + argc));
        const auto cardFile = args.Take("--card");
        const auto pkiDir = args.Take("--pki");
        if (args.TakeFlag("--free-port")) {
            args.RequireAllTaken();
            std::cout << cardsim::FreePortPair() << std::endl;
            return 0;
        }
        // The bounds given to TakeNumber are those of a 16-bit port, matching the cast.
        const auto port = static_cast<std::uint16_t>(args.TakeNumber("--port", 35963, 1, 65535));
        const long protocol = args.TakeNumber("--protocol", 1, 0, 1);
        cardsim::Behaviour behaviour;
        // A default of -1 marks the option as absent. Only a non-negative value sets removeAfter;
        // otherwise Behaviour keeps its own default. --mute-after and --signature-length follow
        // the same pattern.
        if (const long n = args.TakeNumber("--remove-after", -1, -1); n >= 0) behaviour.removeAfter = static_cast<std::size_t>(n);
        behaviour.statusRules = StatusRules(args.Take("--status"));
        behaviour.delay = std::chrono::milliseconds(args.TakeNumber("--delay", 0, 0, 60000));
        behaviour.getResponse = args.TakeFlag("--get-response");
        if (const long n = args.TakeNumber("--mute-after", -1, -1); n >= 0) behaviour.muteAfter = static_cast<std::size_t>(n);
        behaviour.moreDataForever = args.TakeFlag("--more-data-forever");
        // 0 means no limit, so only a positive value sets readLimit.
        if (const long n = args.TakeNumber("--read-limit", 0, 0, 256); n > 0) behaviour.readLimit = static_cast<std::size_t>(n);
        behaviour.truncate = Truncations(args.Take("--truncate"));
        if (const long n = args.TakeNumber("--signature-length", -1, -1, 1024); n >= 0)
            behaviour.signatureLength = static_cast<std::size_t>(n);
        // Odd reads stay on unless the flag turns them off.
        behaviour.oddRead = !args.TakeFlag("--no-odd-read");
        args.RequireAllTaken();
        // Checked after RequireAllTaken, so a stray option is reported before a missing card.
        if (!cardFile) throw std::invalid_argument("--card FILE is required");

        const tachosynth::TestPki pki = pkiDir ? tachosynth::TestPki::Load(*pkiDir) : tachosynth::TestPki::Builtin();
        const auto file = ReadFile(*cardFile);
        // The card's keys follow the card type that the card file itself tells.
        tachosynth::Equipment equipment{};
        const auto sign = [&](cardsim::ByteView data, bool secondGeneration) {
            // The second generation always signs with the built-in ECC keys, whatever --pki says.
            return secondGeneration ? tachosynth::EccTestPki::Builtin().Sign(equipment, data) : pki.Sign(equipment, data);
        };
        cardsim::SimulatedCard card(file, sign, behaviour);
        // The card type is known only once SimulatedCard has read the file, which is why equipment
        // is assigned after the card is built.
        equipment = EquipmentOf(card.CardType());

        // T=1 only (3B 80 01, TCK 81) or T=0 only (3B 00).
        const cardsim::Bytes atr = protocol == 1 ? cardsim::Bytes{0x3B, 0x80, 0x01, 0x81} : cardsim::Bytes{0x3B, 0x00};
        // The handlers are installed just before play, so an interrupt during setup still ends the
        // program the default way.
        std::signal(SIGTERM, Stop);
        std::signal(SIGINT, Stop);
        cardsim::PlayCard(port, card, atr, stopRequested);
        // After play ends, a card that was pulled out is reported with the number of commands it
        // had answered.
        if (card.Removed()) std::cerr << "card-simulator: card pulled out after " << card.Commands() << " commands\n";
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "card-simulator: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "card-simulator: " << e.what() << "\n";
        return 1;
    }
}
