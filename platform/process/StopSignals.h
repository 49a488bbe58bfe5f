#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop: the program finishes
// what it can (ends the session with the VU, files complete data, removes
// its temporary files) instead of dying in the middle. A second signal of
// the same kind ends the program at once, as usual.
namespace corvane::platform {

// Installs the handlers; also lets writes beyond the file-size limit fail
// with EFBIG instead of ending the program (SIGXFSZ ignored), so that the
// failure is reported like a full disk.
void InstallStopSignals();

// True once one of the signals came.
bool StopRequested();

// Becomes readable when a signal came (for event loops); -1 before Install.
int StopSignalFd();

}  // namespace corvane::platform
