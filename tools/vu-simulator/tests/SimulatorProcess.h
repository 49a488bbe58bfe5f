/*
 * Starts vu-simulator with the given options and sends its standard output to a file. It polls
 * that file until the first complete line appears, for at most 30 seconds, and takes that line as
 * the terminal path. The destructor sends SIGTERM, which the program handles by stopping cleanly,
 * and waits up to 10 seconds for it to exit.
 */
#pragma once
// The vu-simulator program running beside a test: started with the given
// options, its pseudo-terminal read from its first line of output, ended
// when the object goes.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/Process.h"

namespace vusim::testing {

class SimulatorProcess {
public:
    SimulatorProcess(const std::filesystem::path& outputFile, std::vector<std::string> options)
        : output_(outputFile) {
        std::vector<std::string> argv{VU_SIMULATOR_PROGRAM};
        argv.insert(argv.end(), options.begin(), options.end());
        corvane::platform::ProcessOptions o;
        o.stdoutFile = output_;
        process_.emplace(corvane::platform::Process::Start(argv, o));
        if (!process_->Started()) throw std::runtime_error("vu-simulator did not start");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (path_.empty() && std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(output_);
            std::string line;
            // Requiring !eof takes a line only once its newline has arrived, so a partly written
            // path is never used.
            if (std::getline(in, line) && !in.eof()) path_ = line;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (path_.empty()) throw std::runtime_error("vu-simulator printed no terminal");
    }
    ~SimulatorProcess() {
        process_->Kill(SIGTERM);
        process_->Wait(std::chrono::seconds(10));
    }

    const std::string& Path() const { return path_; }

private:
    std::filesystem::path output_;
    std::optional<corvane::platform::Process> process_;
    std::string path_;
};

}  // namespace vusim::testing
