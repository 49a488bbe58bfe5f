#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop: the program finishes
// what it can (ends the session with the VU, files complete data, removes
// its temporary files) instead of dying in the middle. A second signal (Ctrl-C
// pressed again) does not cut that short: the program says it is cleaning
// up and goes on. A third ends it at once with 128 + the signal's number,
// after removing the folder given to RemoveOnForcedExit.
#include <filesystem>

namespace corvane::platform {

// Installs the handlers; also lets writes beyond the file-size limit fail
// with EFBIG instead of ending the program (SIGXFSZ ignored), so that the
// failure is reported like a full disk.
void InstallStopSignals();

// True once one of the signals came.
bool StopRequested();

// Becomes readable when a signal came (for event loops); -1 before Install.
int StopSignalFd();

// A private folder (temporary files with personal data, such as a driver
// card's) that a forced end removes, with its files and subfolders, before
// the program ends. An empty path: none. Set it before the work starts.
void RemoveOnForcedExit(const std::filesystem::path& folder);

}  // namespace corvane::platform
