#pragma once
// The card reading run: starts the card-reader program named in the
// registry, waits for it, moves the download files it left into "EU" and
// files the card data as a container, directly or through CardPackager.
// Runs in the user-interface thread.
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::app {

class CGKDLDlg;

// Returns how the run ended as a program exit code: kExitAllFiled when the
// card data was filed, kExitCardNotRead, kExitFilesNotWritten. Unattended,
// its messages go to standard error and the log instead of message boxes.
int RunCardReading(CGKDLDlg& dialog);

// Starts argv and waits for it; the program's exit code, or 0 when it could
// not be started (then the dialog's notice names the program).
int StartAndWait(const std::vector<std::string>& argv, CGKDLDlg& dialog);

// Moves every "*.ddd" file (any case) of `folder` into `target`, replacing
// files of the same name; the files moved.
std::vector<std::filesystem::path> MoveDownloadFiles(const std::string& folder, const std::string& target);

}  // namespace corvane::app
