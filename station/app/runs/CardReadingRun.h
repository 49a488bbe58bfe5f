#pragma once
// The card reading run: starts the card-reader program named in the
// registry, waits for it, moves the download files it left into "EU" and
// files the card data as a container, directly or through CardPackager.
// Runs in the user-interface thread.
#include <string>
#include <vector>

class QWidget;

namespace corvane::app {

class CGKDLDlg;

// Returns whether the card data was filed.
bool RunCardReading(CGKDLDlg& dialog);

// Starts argv and waits for it; the program's exit code, or 0 when it could
// not be started (then a message box names the program).
int StartAndWait(const std::vector<std::string>& argv, QWidget* parent);

// Moves every "*.ddd" file (any case) of `folder` into `target`, replacing
// files of the same name.
void MoveDownloadFiles(const std::string& folder, const std::string& target);

}  // namespace corvane::app
