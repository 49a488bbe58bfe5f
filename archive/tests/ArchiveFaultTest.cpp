// Faults: two imports at once, an import killed half-way, an archive that
// cannot be reached or is damaged, a password in the settings.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ArchiveTestFixture.h"
#include "db/PostgresDatabase.h"

namespace corvane::archive::test {
namespace {

namespace fs = std::filesystem;

using ArchiveFaultTest = ArchiveTest;

TEST_P(ArchiveFaultTest, TwoImportsAtOnceBothSucceed) {
    const Fleet& fleet = SmallFleet();
    Open();  // the schema exists before the race
    const int a = StartTool({"import", "--db", DbArgument(), "--test-root", fleet.rootKey.string(), "--jobs", "1", (fleet.dir / "cards").string(),
                             (fleet.dir / "vus").string()});
    const int b = StartTool({"import", "--db", DbArgument(), "--test-root", fleet.rootKey.string(), "--jobs", "1", (fleet.dir / "vus").string(),
                             (fleet.dir / "cards").string()});
    EXPECT_EQ(WaitTool(a), 0);
    EXPECT_EQ(WaitTool(b), 0);
    auto db = Open();
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size()));
    EXPECT_EQ(Count(*db, "stale_subject"), 0);
}

TEST_P(ArchiveFaultTest, KilledImportLeavesAConsistentArchiveAndTheNextGoesOn) {
    const Fleet& fleet = SmallFleet();
    auto db = Open();
    const int pid = StartTool({"import", "--db", DbArgument(), "--jobs", "1", fleet.dir.string()});
    // Killed once some files are in, long before all are.
    for (int i = 0; i < 2000 && Count(*db, "download") < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGKILL);
    EXPECT_EQ(WaitTool(pid), 128 + SIGKILL);
    const auto in = Count(*db, "download");
    EXPECT_GE(in, 3);
    EXPECT_LT(in, static_cast<std::int64_t>(fleet.files.size()));
    // Every file is whole: its bytes and what it says are in with it.
    EXPECT_EQ(Count(*db, "content"), in);
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM download WHERE id NOT IN (SELECT download_id FROM download_subject)")[0].Int(0), 0);
    std::string out, err;
    EXPECT_EQ(RunTool({"import", "--db", DbArgument(), fleet.dir.string()}, &out, &err), 0) << err;
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size()));
    EXPECT_EQ(Count(*db, "stale_subject"), 0);
}

TEST_P(ArchiveFaultTest, AnArchiveThatCannotBeUsedGivesOneClearMessage) {
    std::string db, expected;
    if (Postgres()) {
        db = "postgresql://nosuchrole@/nosuchdb";
        expected = "cannot connect to the PostgreSQL archive";
    } else {
        db = (Temp() / "damaged.db").string();
        std::ofstream(db) << std::string(8192, 'x');
        expected = "damaged";
    }
    std::string out, err;
    EXPECT_EQ(RunTool({"due", "--db", db}, &out, &err), 2);
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(RunTool({"import", "--db", db, SmallFleet().files[0].string()}, &out, &err), 2);
    EXPECT_NE(err.find(expected), std::string::npos) << err;
}

TEST(ArchiveSettings, PasswordsAreRefusedInTheConnectionSetting) {
    try {
        RefusePasswordIn("host=db.depot user=station password=secret dbname=corvane", "the setting ArchiveDatabase");
        FAIL() << "a password was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("pgpass"), std::string::npos);
    }
    EXPECT_THROW(RefusePasswordIn("postgresql://station:secret@db.depot/corvane", "x"), DatabaseError);
    EXPECT_NO_THROW(RefusePasswordIn("host=db.depot user=station dbname=corvane", "x"));
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveFaultTest, ::testing::ValuesIn(Databases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace corvane::archive::test
