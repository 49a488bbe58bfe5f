#include "ArchiveTestFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FleetSynth.h"
#include "TestPki.h"
#include "crypt/modCrypt.h"

extern char** environ;

namespace corvane::archive::test {

namespace fs = std::filesystem;

std::vector<std::string> Databases() {
    if (std::getenv("CORVANE_TEST_POSTGRES")) return {"Sqlite", "Postgres"};
    return {"Sqlite"};
}

const Fleet& SmallFleet() {
    static const Fleet fleet = [] {
        Fleet f;
        f.dir = fs::temp_directory_path() / ("archive-fleet-" + std::to_string(getpid()));
        fs::remove_all(f.dir);
        const auto pki = tachosynth::TestPki::Builtin();
        // Gap and overdue items need seven months.
        tachosynth::WriteFleet(tachosynth::FleetPlan({4, 3, 7}), pki, f.dir);
        const auto root = pki.RootKeyRecord();
        VYTachoData::modCrypt::UseTestRootKey(root);
        f.rootKey = f.dir / "root.bin";
        std::ofstream(f.rootKey, std::ios::binary).write(reinterpret_cast<const char*>(root.data()), static_cast<std::streamsize>(root.size()));
        std::ifstream in(f.dir / "fleet.json");
        f.expected = nlohmann::json::parse(in);
        for (const auto& e : fs::recursive_directory_iterator(f.dir))
            if (e.path().extension() == ".ddd") f.files.push_back(e.path());
        std::sort(f.files.begin(), f.files.end());
        return f;
    }();
    return fleet;
}

void ArchiveTest::SetUp() {
    static std::atomic<int> counter{0};
    const std::string name = "archive_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    temp_ = fs::temp_directory_path() / name;
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    if (!Postgres()) {
        choice_ = {false, (temp_ / "archive.db").string()};
        return;
    }
    // A database of its own per test, in the server with-postgres started.
    auto admin = OpenDatabase({true, "postgresql://"});
    admin->ExecScript("CREATE DATABASE " + name);
    pgDatabase_ = name;
    choice_ = {true, "postgresql:///" + name};
}

void ArchiveTest::TearDown() {
    if (!pgDatabase_.empty()) {
        try {
            OpenDatabase({true, "postgresql://"})->ExecScript("DROP DATABASE IF EXISTS " + pgDatabase_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    fs::remove_all(temp_);
}

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int StartTool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{CORVANE_ARCHIVE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, CORVANE_ARCHIVE_TOOL, nullptr, nullptr, pointers.data(), environ) != 0) return -1;
    return pid;
}

int WaitTool(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunTool(const std::vector<std::string>& args, std::string* out, std::string* err) {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path() / ("archive-tool-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::vector<std::string> argv{CORVANE_ARCHIVE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (base.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (base.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, CORVANE_ARCHIVE_TOOL, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const int status = WaitTool(pid);
    if (out) *out = ReadAll(base.string() + ".out");
    if (err) *err = ReadAll(base.string() + ".err");
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return status;
}

std::int64_t Count(Database& db, const std::string& table) { return db.Query("SELECT COUNT(*) FROM " + table)[0].Int(0); }

}  // namespace corvane::archive::test
