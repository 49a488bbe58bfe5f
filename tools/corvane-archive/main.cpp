// corvane-archive: every download kept byte-exact and indexed.
#include "ArchiveCommands.h"
#include "StandardOptions.h"

int main(int argc, char** argv) {
    // A standard option that gets an answer ends the program with its status. Otherwise the
    // remaining arguments, without the program name, go to Run.
    if (const auto status = corvane::tools::AnswerStandardOption(argc, argv, "corvane-archive", corvane::archivetool::kUsage, CORVANE_VERSION))
        return *status;
    return corvane::archivetool::Run(std::vector<std::string>(argv + 1, argv + argc));
}
