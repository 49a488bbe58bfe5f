#pragma once
// Test frame: a fresh libStickLink.so on the simulator per test, in a
// temporary folder that is also the current directory (for "debug.txt"),
// with the simulator's trace to look at afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/LibraryLoader.h"

namespace sticklink::test {

struct TraceLine {
    std::uint64_t time;
    std::string event;
    std::string args;  // everything after the event name
};

// A frame the library sent (from the simulator's trace).
struct SentFrame {
    std::uint8_t command;
    std::string payload;
};

class StickLinkSim : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the library with STICKLINK_DEVICE=sim plus these settings.
    void Load(std::map<std::string, std::string> settings = {});
    void LoadWithFaults(const std::string& faults) { Load({{"STICKLINK_SIM_FAULTS", faults}}); }
    const testing::StickLinkApi* lib() const { return &lib_->api(); }

    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path FlashDir() const { return dir_ / "flash"; }
    // Puts a file on the simulated flash (before Load).
    void PutFlashFile(const std::string& name, const std::string& content);
    void WriteLocal(const std::string& name, const std::string& content);
    std::string ReadLocal(const std::string& name) const;

    std::vector<TraceLine> Trace() const;
    // The arguments of every event of this name, in order.
    std::vector<std::string> Events(const std::string& event) const;
    // Bytes the library wrote to device 0, one string per write call.
    std::vector<std::string> Writes() const;
    std::vector<SentFrame> SentFrames() const;
    bool TouchedDevice() const { return !Events("open").empty(); }
    std::string DebugLog() const;
    // Starts the debug log of the loaded library.
    void StartLog() { ASSERT_NE(lib()->startDebug(), nullptr); }

private:
    std::filesystem::path dir_;
    std::filesystem::path oldCwd_;
    std::unique_ptr<testing::LoadedStickLink> lib_;
};

struct ProgramResult {
    int exitCode;
    std::string output;  // standard output
};
// Runs a program (searched in PATH) with extra environment variables.
ProgramResult RunProgram(std::vector<std::string> argv, const std::map<std::string, std::string>& environment = {});

std::string Repeat(char c, std::size_t n);
// "ab" -> "6162"
std::string Hex(const std::string& bytes);
// The 128 x 256 byte texts _getDirFromFlash fills.
struct DirTexts {
    DirTexts();
    std::vector<std::string> NonEmpty() const;
    std::vector<std::array<char, 256>> texts;
    std::vector<char*> pointers;
};

}  // namespace sticklink::test
