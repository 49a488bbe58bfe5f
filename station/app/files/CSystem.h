#pragma once
// Small file and process operations of the runs, with the result codes and
// German messages the dialog shows. Messages come back through `message`.
#include <string>
#include <string_view>
#include <vector>

namespace corvane::app {

// 1 writable, -1 not writable, 0 for an empty path. A missing folder is
// created with all its levels first.
int FolderWriteTest(std::string_view folder, std::string& message);

// 2 on success; -1 to -9 and -99 name the step that failed (see the .cpp).
int CheckedFileCopy(std::string_view source, std::string_view target, std::string& message);

// Pieces between separators, empty ones included, except an empty last one.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// "major.minor.build.revision" of this program.
std::string ProductVersionText();

// An exit status as the signed value the program returned: exit(-3) ends a
// process with 253, which is reported as -3 again.
int SignedExitCode(int status);

}  // namespace corvane::app
