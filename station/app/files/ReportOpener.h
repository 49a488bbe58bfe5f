#pragma once
// The activity report of a produced download file, opened in the desktop's
// browser: a double-click on a line of the output list that names an
// existing file writes its HTML report to the user's cache folder and hands
// it to QDesktopServices (never a shell).
#include <filesystem>

class QTreeWidget;

namespace corvane::app {

// Writes the HTML report of file (in the system's time zone) into folder and
// returns its path. std::exception with the reason when the file cannot be read.
std::filesystem::path WriteHtmlReport(const std::filesystem::path& file, const std::filesystem::path& folder);

// Connects the list's double-click to opening the report of the file the
// line names; lines that name no file are left alone.
void OpenReportsOnDoubleClick(QTreeWidget* list);

}  // namespace corvane::app
