/*
 * Serves the engine both as its host (choice, folders, shown rate) and as its log sink, so a test
 * calls into engine() and then reads the outcome from lines, ticks, rawFiles and shownBaud. Each
 * harness owns a folder in the system temp directory, named after the process id and the test,
 * with temp and out/EU made up front and everything removed again on destruction. The serial port
 * is a member that the engine holds by reference, so it is declared, and therefore built, before
 * the engine.
 */
#pragma once
// An engine wired to a real pseudo-terminal, a clock of the test's choice,
// and folders of its own; collects the log lines with their tick counts.
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine.h"
#include "log/LogLines.h"
#include "port/SerialPort.h"

namespace corvane::engine::testing {

namespace fs = std::filesystem;

class EngineHarness : public EngineHost, public LogSink {
public:
    EngineHarness(platform::Clock& clock, std::string port, DownloadChoice choice = {})
        : clock_(clock), choice_(std::move(choice)), engine_(port_, clock, *this, *this) {
        choice_.port = std::move(port);
        // The process id and the test name keep concurrent runs and separate tests apart, and
        // remove_all first clears whatever an earlier run of the same name left there.
        root_ = fs::temp_directory_path() /
                ("engine-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "temp");
        fs::create_directories(root_ / "out" / "EU");
        // The port given is copied into the choice the engine asks for and also set on the engine
        // before any call reaches it.
        engine_.SetPortName(choice_.port);
    }
    ~EngineHarness() override {
        port_.Close();
        fs::remove_all(root_);
    }

    Engine& engine() { return engine_; }

    DownloadChoice Choice() override { return choice_; }
    fs::path TempFolder() override { return root_ / "temp"; }
    fs::path OutputFolder() override { return root_ / "out"; }
    void ShowBaudRate(int baud) override { shownBaud = baud; }
    // Each line is stored together with the clock's tick at arrival, so ticks[i] always belongs to
    // lines[i]; a line that RawFileOfLine maps to a file also adds that path to rawFiles.
    void Deliver(std::string_view line) override {
        lines.emplace_back(line);
        ticks.push_back(clock_.TickCount());
        if (auto raw = RawFileOfLine(line)) rawFiles.emplace_back(*raw);
    }

    // Index of the first line from `from` on that contains text, or -1.
    int Find(const std::string& text, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& text) const {
        int n = 0;
        // The bool adds 0 or 1, so a line counts once however often the text occurs in it.
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string Log() const {
        std::string all;
        for (const auto& l : lines) all += l;
        return all;
    }
    static std::vector<std::uint8_t> ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::vector<std::string> lines;
    std::vector<std::uint64_t> ticks;
    std::vector<fs::path> rawFiles;
    // Stays 0 until the engine reports a rate through ShowBaudRate.
    int shownBaud = 0;

private:
    platform::Clock& clock_;
    DownloadChoice choice_;
    PosixSerialPort port_;
    Engine engine_;
    fs::path root_;
};

}  // namespace corvane::engine::testing
