/*
 * Runs each test against the library loaded on the simulator inside a fresh temporary folder, then
 * reads back what happened. SetUp creates the folder with a flash subfolder and makes it the
 * current directory. Load creates the library with simulator settings that point there, and
 * TearDown releases the library before restoring the old directory and deleting the folder. The
 * simulator's trace file is split into events, and the write events are decoded back into frames
 * with the same FrameDecoder the library uses. RunProgram spawns outside programs and captures
 * their standard output.
 */
#include "StickLinkSim.h"

#include "frame/FrameCodec.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

// The parent's environment, copied into each spawned program.
extern char** environ;

namespace sticklink::test {
namespace fs = std::filesystem;

// Copies the current environment without any variable being overridden, then appends the
// overrides. An empty override therefore sets the variable to empty instead of leaving the
// inherited value in place.
ProgramResult RunProgram(std::vector<std::string> argv, const std::map<std::string, std::string>& environment) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!environment.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
    std::vector<char*> args;
    std::vector<char*> env;
    for (auto& a : argv) args.push_back(a.data());
    for (auto& e : envText) env.push_back(e.data());
    args.push_back(nullptr);
    env.push_back(nullptr);

    // The child's standard output goes to the pipe's write end, and the child closes the read end.
    // The parent closes its copy of the write end before reading, otherwise read would never see
    // end of file.
    int fds[2];
    if (pipe(fds) != 0) return {-1, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // exitCode stays -1 when the pipe, the spawn or the wait fails, or when the child did not exit
    // normally.
    ProgramResult result{-1, {}};
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// mkdtemp replaces the XXXXXX in place, so the pattern then holds the created path. The old
// directory is saved so TearDown can return to it.
void StickLinkSim::SetUp() {
    oldCwd_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "sticklink-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(FlashDir());
    fs::current_path(dir_);
}

// The library is released first, before the folder its files live in is removed.
void StickLinkSim::TearDown() {
    lib_.reset();
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
}

// emplace never overwrites, so a caller's own value for any of these variables wins. BadSettings
// relies on this to pass an unknown STICKLINK_DEVICE.
void StickLinkSim::Load(std::map<std::string, std::string> settings) {
    settings.emplace("STICKLINK_DEVICE", "sim");
    settings.emplace("STICKLINK_SIM_DIR", FlashDir().string());
    settings.emplace("STICKLINK_SIM_TRACE", Path("trace").string());
    lib_ = std::make_unique<testing::LoadedStickLink>(settings);
}

void StickLinkSim::PutFlashFile(const std::string& name, const std::string& content) {
    std::ofstream(FlashDir() / name, std::ios::binary) << content;
}

void StickLinkSim::WriteLocal(const std::string& name, const std::string& content) {
    std::ofstream(Path(name), std::ios::binary) << content;
}

std::string StickLinkSim::ReadLocal(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each trace line is a time and an event name. The rest of the line, after leading whitespace,
// becomes args.
std::vector<TraceLine> StickLinkSim::Trace() const {
    std::vector<TraceLine> lines;
    std::ifstream in(Path("trace"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        TraceLine t;
        fields >> t.time >> t.event;
        std::getline(fields >> std::ws, t.args);
        lines.push_back(t);
    }
    return lines;
}

std::vector<std::string> StickLinkSim::Events(const std::string& event) const {
    std::vector<std::string> found;
    for (const TraceLine& t : Trace())
        if (t.event == event) found.push_back(t.args);
    return found;
}

// Keeps only writes whose args begin with "0 " and strips that prefix, which leaves the list of
// hex bytes.
std::vector<std::string> StickLinkSim::Writes() const {
    std::vector<std::string> writes;
    for (const std::string& args : Events("write"))
        if (args.starts_with("0 ")) writes.push_back(args.substr(2));
    return writes;
}

// Wire bytes are fed to a decoder. Each finished frame of at least 7 bytes (command, two length
// bytes, four CRC bytes) yields its command and its payload, whose length is read high byte first.
// The decoder is cleared after each frame because a new start byte does not discard what was
// stored.
std::vector<SentFrame> StickLinkSim::SentFrames() const {
    std::vector<SentFrame> frames;
    for (const std::string& write : Writes()) {
        FrameDecoder decoder;
        std::istringstream bytes(write);
        for (unsigned b; bytes >> std::hex >> b;)
            if (decoder.Feed(static_cast<std::uint8_t>(b)) && decoder.length() >= 7) {
                const auto frame = decoder.bytes();
                const std::size_t n = (std::size_t{frame[1]} << 8) | frame[2];
                frames.push_back({frame[0], std::string(frame.begin() + 3, frame.begin() + 3 + static_cast<std::ptrdiff_t>(n))});
                decoder.Clear();
            }
    }
    return frames;
}

std::string StickLinkSim::DebugLog() const { return ReadLocal("debug.txt"); }

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The three-byte piece holds two hex digits and the terminator.
std::string Hex(const std::string& bytes) {
    std::string out;
    char piece[3];
    for (unsigned char c : bytes) {
        std::snprintf(piece, sizeof piece, "%02x", c);
        out += piece;
    }
    return out;
}

// Each slot is filled with 'x' and terminated at index 255, so a slot the call never writes reads
// as 255 'x' characters and shows up in NonEmpty. texts is never resized afterwards, so the
// pointers stay valid.
DirTexts::DirTexts() : texts(128), pointers(128) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].fill('x');  // must be emptied by the call
        texts[i][255] = '\0';
        pointers[i] = texts[i].data();
    }
}

// A slot counts when its first character is not NUL, so an emptied slot needs only its first byte
// cleared.
std::vector<std::string> DirTexts::NonEmpty() const {
    std::vector<std::string> entries;
    for (const auto& text : texts)
        if (text[0] != '\0') entries.emplace_back(text.data());
    return entries;
}

}  // namespace sticklink::test
