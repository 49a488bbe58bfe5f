#pragma once
// The archive tests run against both databases: SQLite in a temporary
// file, and PostgreSQL in a fresh database of the server that
// scripts/with-postgres starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/OpenDatabase.h"

namespace corvane::archive::test {

// "Sqlite", and "Postgres" where CORVANE_TEST_POSTGRES is set (the CTest
// test archive_tests_postgres runs the program under scripts/with-postgres).
std::vector<std::string> Databases();

// A small synthetic fleet (tachosynth fleet), made once per test program.
struct Fleet {
    std::filesystem::path dir, rootKey;
    nlohmann::json expected;  // fleet.json
    std::vector<std::filesystem::path> files;
};
const Fleet& SmallFleet();

class ArchiveTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Postgres() const { return GetParam() == "Postgres"; }
    // The archive of this test, as --db names it.
    const DatabaseChoice& Choice() const { return choice_; }
    std::string DbArgument() const { return choice_.target; }
    std::unique_ptr<Database> Open() const { return OpenDatabase(choice_); }
    std::filesystem::path Temp() const { return temp_; }

private:
    DatabaseChoice choice_;
    std::filesystem::path temp_;
    std::string pgDatabase_;
};

// Runs corvane-archive with args; its exit status, and its output in out/err.
int RunTool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr);
// Starts it without waiting; the process id.
int StartTool(const std::vector<std::string>& args);
int WaitTool(int pid);

std::int64_t Count(Database& db, const std::string& table);

}  // namespace corvane::archive::test
