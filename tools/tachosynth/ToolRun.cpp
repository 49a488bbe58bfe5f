/*
 * Runs a program as a child process without a shell. Its standard output and standard error are
 * each redirected into an unnamed temporary file. The parent waits for the child to finish, then
 * reads both files back into a ToolResult. Because output goes to files rather than pipes, the
 * child cannot block on a full pipe while the parent waits.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace tachosynth {
namespace {

// An unnamed temporary file: output of any size without pipe juggling.
struct Capture {
    std::FILE* file = std::tmpfile();
    ~Capture() {
        if (file) std::fclose(file);
    }
    std::string Text() const {
        std::string text;
        // The child wrote through a shared file offset, which it left at the end, so reading
        // starts from the beginning again.
        std::rewind(file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        return text;
    }
};

}  // namespace

std::string LastLine(const std::string& text) {
    // Trailing newlines are skipped first; empty text, or text of newlines only, gives an empty
    // string. Example: "a\nb\n\n" finds 'b' at index 2 and the newline before it at 1, so the
    // result is "b".
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto newline = text.rfind('\n', end);
    const auto start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& args) {
    Capture out, err;
    if (!out.file || !err.file) throw std::runtime_error("cannot create capture files");

    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers. They point into argvText, which is not resized
    // after this loop, so they stay valid.
    for (auto& arg : argvText) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 actions run only in the child, so the parent's own stdout and stderr are left
    // unchanged.
    posix_spawn_file_actions_adddup2(&actions, fileno(out.file), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err.file), STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so program must be a path. The child inherits the current
    // environment, including a variable set by ScopedTestRegistry.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program.string());

    int status = 0;
    // A wait interrupted by a signal is retried; any other failure throws.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("cannot wait for " + program.string());
    ToolResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = out.Text();
    result.err = err.Text();
    return result;
}

}  // namespace tachosynth
