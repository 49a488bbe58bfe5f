/*
 * Tests RunProcess and Process against a helper program whose first argument picks what it does:
 * exit with a code, raise a signal, write its arguments, print its working directory or its open
 * descriptors, or sleep. The cases check outcomes and codes, argument passing without a shell,
 * PATH lookup and output redirection. They also cover start failures, timeouts, waiting later and
 * killing, ending the child on destruction, and what the child inherits.
 */
#include "platform/process/Process.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::platform {
namespace {

using Outcome = ProcessResult::Outcome;
using namespace std::chrono_literals;
using test::ReadText;
using test::TempFolder;

// Path of the helper program, supplied at build time.
const std::string kHelper = CORVANE_PROCESS_TEST_HELPER;

TEST(Process, ExitCodesAndSignals) {
    struct Case {
        std::vector<std::string> args;
        Outcome outcome;
        int code;
    } cases[] = {
        {{"exit", "0"}, Outcome::Exited, 0},
        {{"exit", "3"}, Outcome::Exited, 3},
        {{"exit", "255"}, Outcome::Exited, 255},
        {{"signal", std::to_string(SIGTERM)}, Outcome::Signalled, SIGTERM},
        {{"signal", std::to_string(SIGKILL)}, Outcome::Signalled, SIGKILL},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{kHelper};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.outcome, c.outcome) << c.args[0] << " " << c.args[1];
        // For a signalled child, exitCode holds the signal number itself.
        EXPECT_EQ(r.exitCode, c.code) << c.args[0] << " " << c.args[1];
    }
}

TEST(Process, ArgumentsArriveVerbatim) {
    TempFolder dir;
    const std::vector<std::string> args = {
        "two words", "\"quoted\" 'single'", "$(touch pwned) `id` ${HOME}", "a;b|c&d>e<f", "*.ddd ?", "line\nbreak",
        "", "-n", "back\\slash",
    };
    std::vector<std::string> argv{kHelper, "args", (dir / "out").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.workingDirectory = dir.Path();
    ProcessResult r = RunProcess(argv, options);
    ASSERT_EQ(r.outcome, Outcome::Exited) << r.error;
    ASSERT_EQ(r.exitCode, 0);
    std::string expected;
    // The helper writes each argument followed by a NUL byte, so an empty argument shows as a lone
    // NUL, and spaces or line breaks stay inside one argument.
    for (const auto& a : args) expected += a + '\0';
    EXPECT_EQ(ReadText(dir / "out"), expected);
    // No shell ran: "$(touch pwned)" stayed plain argument text and created no file.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(Process, ProgramIsFoundThroughPathAndOutputRedirected) {
    TempFolder dir;
    ProcessOptions options;
    options.stdoutFile = dir / "out.txt";
    // A bare program name is looked up through PATH. printf reuses its format for the extra
    // argument, which gives "a b|c|".
    ProcessResult r = RunProcess({"printf", "%s|", "a b", "c"}, options);
    ASSERT_EQ(r.outcome, Outcome::Exited) << r.error;
    EXPECT_EQ(ReadText(dir / "out.txt"), "a b|c|");
}

TEST(Process, WorkingDirectory) {
    TempFolder dir;
    ProcessOptions options;
    options.workingDirectory = dir.Path();
    options.stdoutFile = dir / "pwd.txt";
    ASSERT_EQ(RunProcess({kHelper, "pwd"}, options).outcome, Outcome::Exited);
    // The expected folder is made canonical, so a temporary folder reached through a symbolic link
    // still matches.
    EXPECT_EQ(ReadText(dir / "pwd.txt"), std::filesystem::canonical(dir.Path()).string());
}

TEST(Process, StartFailuresNameTheCause) {
    TempFolder dir;
    struct Case {
        std::vector<std::string> argv;
        std::string workingDirectory;
        std::string expectedText;
    } cases[] = {
        {{(dir / "no-such-program").string()}, "", "No such file or directory"},
        {{"corvane-no-such-program-on-path"}, "", "corvane-no-such-program-on-path"},
        {{kHelper, "exit", "0"}, (dir / "missing").string(), "No such file or directory"},
        {{}, "", "no program given"},
    };
    // A missing program file, a name not found on PATH, a missing working directory and an empty
    // argv all end as StartFailed, with error text naming the cause or the program.
    for (const auto& c : cases) {
        ProcessOptions options;
        options.workingDirectory = c.workingDirectory;
        ProcessResult r = RunProcess(c.argv, options);
        EXPECT_EQ(r.outcome, Outcome::StartFailed);
        EXPECT_NE(r.error.find(c.expectedText), std::string::npos) << r.error;
    }
}

TEST(Process, TimeoutKillsTheChild) {
    ProcessOptions options;
    options.timeout = 50ms;
    const auto start = std::chrono::steady_clock::now();
    // The child would sleep far longer than the 50ms timeout, so TimedOut means RunProcess killed
    // it instead of waiting.
    ProcessResult r = RunProcess({kHelper, "sleep", "20000"}, options);
    EXPECT_EQ(r.outcome, Outcome::TimedOut);
    // Well before the child would have ended by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
}

TEST(Process, WaitLaterAndKill) {
    Process p = Process::Start({kHelper, "sleep", "20000"});
    ASSERT_TRUE(p.Started());
    // A wait with a timeout returns TimedOut while the child runs, without ending it.
    EXPECT_EQ(p.Wait(0ms).outcome, Outcome::TimedOut);
    EXPECT_EQ(p.Wait(20ms).outcome, Outcome::TimedOut);
    p.Kill(SIGTERM);
    ProcessResult r = p.Wait();
    EXPECT_EQ(r.outcome, Outcome::Signalled);
    // A wait without a timeout blocks until the signal has ended the child.
    EXPECT_EQ(r.exitCode, SIGTERM);
    EXPECT_EQ(p.Wait(0ms).outcome, Outcome::Signalled);  // collected once, kept

    Process quick = Process::Start({kHelper, "exit", "7"});
    ProcessResult q = quick.Wait(10s);
    EXPECT_EQ(q.outcome, Outcome::Exited);
    // A quick child is collected within the generous timeout, with its exit code.
    EXPECT_EQ(q.exitCode, 7);
}

TEST(Process, DestroyingARunningProcessEndsIt) {
    pid_t pid;
    {
        Process p = Process::Start({kHelper, "sleep", "20000"});
        pid = p.Pid();
        Process moved = std::move(p);
        // The moved-from Process no longer owns the child, so only `moved` ends it when the block
        // closes.
        EXPECT_FALSE(p.Started());
    }
    // Killed and collected: the pid is gone, not a zombie.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST(Process, ChildGetsOnlyStandardDescriptorsAndDefaultSignals) {
    TempFolder dir;
    int leaked = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC on purpose
    ASSERT_GE(leaked, 0);
    ProcessOptions options;
    options.stdoutFile = dir / "fds.txt";
    ProcessResult r = RunProcess({kHelper, "fds"}, options);
    ::close(leaked);
    ASSERT_EQ(r.outcome, Outcome::Exited) << r.error;
    // Empty output means the descriptor opened without close-on-exec was not open in the child.
    EXPECT_EQ(ReadText(dir / "fds.txt"), "");

    // An ignored SIGTERM in this process does not carry over.
    auto old = std::signal(SIGTERM, SIG_IGN);
    ProcessResult s = RunProcess({kHelper, "signal", std::to_string(SIGTERM)});
    // The handler is restored before checking, so a failed expectation leaves this process's
    // SIGTERM handling as it was.
    std::signal(SIGTERM, old);
    // An ignored signal normally stays ignored across exec, so Signalled shows that RunProcess
    // reset it in the child.
    EXPECT_EQ(s.outcome, Outcome::Signalled);
}

}  // namespace
}  // namespace corvane::platform
