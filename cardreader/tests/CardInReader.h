#pragma once
// A simulated card in the virtual reader of the private pcscd that
// scripts/with-card-reader runs (port in CORVANE_VIRTUAL_READER_PORT): the
// card-simulator program plays the card file for the life of the object.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CardError.h"
#include "PcscReader.h"
#include "platform/process/Process.h"

namespace cardreader::test {

class CardInReader {
public:
    // Starts the simulator with the card file and extra options; with
    // `waitUntilSeen`, returns once the reader reports the card.
    CardInReader(const std::filesystem::path& cardFile, const std::vector<std::string>& options = {},
                 bool waitUntilSeen = true)
        : process_(Start(cardFile, options)) {
        if (!process_.Started()) throw std::runtime_error("card-simulator did not start");
        if (waitUntilSeen) PcscContext().WaitForCard("", std::chrono::seconds(10));
    }
    // Pulls the card out and waits until the reader has seen it go, so the
    // next card starts in an empty reader.
    ~CardInReader() {
        process_.Kill(SIGTERM);
        process_.Wait(std::chrono::seconds(5));
        for (int i = 0; i < 200; ++i) {
            try {
                PcscContext().WaitForCard("", std::chrono::milliseconds(0));
            } catch (const CardError&) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static bool ReaderAvailable() { return std::getenv("CORVANE_VIRTUAL_READER_PORT") != nullptr; }

private:
    static corvane::platform::Process Start(const std::filesystem::path& cardFile, const std::vector<std::string>& options) {
        const char* port = std::getenv("CORVANE_VIRTUAL_READER_PORT");
        if (!port) throw std::runtime_error("run under scripts/with-card-reader");
        std::vector<std::string> argv{CORVANE_CARD_SIMULATOR, "--card", cardFile.string(), "--port", port};
        argv.insert(argv.end(), options.begin(), options.end());
        return corvane::platform::Process::Start(argv);
    }

    corvane::platform::Process process_;
};

}  // namespace cardreader::test
