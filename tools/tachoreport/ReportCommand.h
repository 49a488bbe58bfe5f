#pragma once
// tachoreport: per-day activity summaries and drivers' hours checks of
// download files, as text, CSV, JSON or HTML.
#include <string>
#include <vector>

namespace tachoreport {

// 0 success, 1 some files could not be read (the others are reported),
// 2 usage error or nothing readable.
int RunReport(const std::vector<std::string>& args);

}  // namespace tachoreport
