#pragma once
// Folders the station writes into: creating them, testing that they can be
// written, and the temporary folder.
#include <string>
#include <string_view>
#include <system_error>

namespace corvane::platform {

// Creates the folder with all missing levels. An existing folder is success.
std::error_code CreateFolderPath(std::string_view folder);

// Whether a file can be created in `folder`: a probe file of a fresh name is
// created and removed again, so no file already there is touched. An empty
// error means writable; a path that is not a folder gives ENOTDIR.
std::error_code ProbeFolderWritable(std::string_view folder);

// $TMPDIR when set, else "/tmp"; always ending with "/".
std::string TempFolder();

}  // namespace corvane::platform
