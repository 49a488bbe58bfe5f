#pragma once
// How a VU download run ended, as one exit code for corvane-download and
// for the station's unattended runs (card reading too), and the names of
// missing blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "ConvertRawFiles.h"
#include "Language.h"

namespace corvane::engine {

class Engine;

enum ExitCode : int {
    kExitAllFiled = 0,          // every requested block fetched and filed
    kExitSomeBlocksFailed = 1,  // the VU answered, but blocks are missing
    kExitPortNotOpened = 2,     // the port exists in the settings but could not be opened
    kExitNoPort = 3,            // no port to download through
    kExitVuSilent = 4,          // the VU did not answer: nothing fetched
    kExitFilesNotWritten = 5,   // fetched data could not be written
    kExitCardNotRead = 6,       // the card could not be read (station /W:1)
    kExitUsage = 64,            // bad command line
    kExitInterrupted = 130,     // stopped by the user or a signal
};

// The code of a run that opened its port: `result` is loadTreps's.
int RunExitCode(const Engine& engine, int result, const ConvertedFiles& files);

// "overview, activities" / "Übersicht, Aktivitäten" for request-flag bits.
std::string BlockNames(std::uint32_t flags, Language language);

// One text per block the VU refused, naming the block, its TREP and the
// code: "the VU refused technical data (TREP 35h) with code 22h (conditions
// not correct)".
std::vector<std::string> RefusalTexts(const Engine& engine, Language language);

// The request-flag bits missing from the download file made of `raw`.
std::uint32_t MissingBlocks(const Engine& engine, const std::filesystem::path& raw);

}  // namespace corvane::engine
