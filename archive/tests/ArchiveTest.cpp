// What the archive must answer about a synthetic fleet with known gaps and
// overdue items, on both databases.
#include <fstream>
#include <set>
#include <sstream>

#include "ArchiveTestFixture.h"
#include "FieldWriter.h"
#include "TestPki.h"
#include "VuSynth.h"
#include "import/Importer.h"
#include "index/FileFacts.h"
#include "store/Export.h"
#include "store/Prune.h"
#include "store/Queries.h"

namespace corvane::archive::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

ImportResult Import(Database& db, const std::vector<std::string>& paths, unsigned jobs = 2) {
    ImportOptions options;
    options.jobs = jobs;
    return ImportPaths(db, paths, options, [](const std::string& file, const std::string& why) {
        ADD_FAILURE() << file << " rejected: " << why;
    });
}

std::int64_t Date(const std::string& text) {
    std::tm tm{};
    std::istringstream(text) >> std::get_time(&tm, "%Y-%m-%d");
    return static_cast<std::int64_t>(timegm(&tm));
}

std::string DateOf(std::int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// Derived rows of an archive, in a stable order, to compare two archives.
std::string DerivedRows(Database& db) {
    std::string text;
    for (const Row& r : db.Query("SELECT subject, day, rest, availability, work, driving, unknown, distance FROM day_total ORDER BY subject, day"))
        for (std::size_t c = 0; c < r.Size(); ++c) text += r.Text(c) + (c + 1 < r.Size() ? "," : "\n");
    for (const Row& r : db.Query("SELECT subject, rule, begin_time, end_time, measured FROM finding ORDER BY subject, begin_time, rule"))
        for (std::size_t c = 0; c < r.Size(); ++c) text += r.Text(c) + (c + 1 < r.Size() ? "," : "\n");
    return text;
}

TEST_P(ArchiveTest, FleetDueDatesAndGapsAreTheKnownAnswers) {
    const Fleet& fleet = SmallFleet();
    auto db = Open();
    const ImportResult first = Import(*db, {fleet.dir.string()});
    EXPECT_EQ(first.added, fleet.files.size());
    EXPECT_EQ(first.skipped, 2u);  // fleet.json and root.bin
    // The same files again, from another path: one entry each.
    const ImportResult again = Import(*db, {(fleet.dir / "cards").string(), (fleet.dir / "vus").string()});
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.duplicates, fleet.files.size());
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size()));
    EXPECT_EQ(Count(*db, "content"), static_cast<std::int64_t>(fleet.files.size()));

    const std::int64_t end = Date(fleet.expected["end"]);
    std::set<std::string> overdue, expectedOverdue;
    for (const auto& row : Due(*db, end, 7, {}))
        if (row.state == DueState::Overdue) overdue.insert(row.subject);
    for (const auto& c : fleet.expected["cards"])
        if (c["overdue"]) expectedOverdue.insert(c["card"]);
    for (const auto& v : fleet.expected["vehicles"])
        if (v["overdue"]) expectedOverdue.insert(v["vin"]);
    EXPECT_EQ(overdue, expectedOverdue);
    EXPECT_EQ(expectedOverdue.size(), 2u);
    EXPECT_EQ(Due(*db, end, 7, {}).size(), fleet.expected["cards"].size() + fleet.expected["vehicles"].size());

    std::set<std::string> gaps, expectedGaps;
    for (const auto& g : Gaps(*db)) gaps.insert(g.kind + " " + g.subject + " " + DateOf(g.from) + " " + DateOf(g.to) + (g.disagreement ? " differ" : ""));
    for (const auto& g : fleet.expected["gaps"])
        expectedGaps.insert(g["kind"].get<std::string>() + " " + g["id"].get<std::string>() + " " + g["from"].get<std::string>() + " " +
                            g["to"].get<std::string>());
    EXPECT_EQ(gaps, expectedGaps);
    EXPECT_EQ(expectedGaps.size(), 2u);

    EXPECT_EQ(Drivers(*db).size(), fleet.expected["cards"].size());
    const auto vehicles = Vehicles(*db);
    ASSERT_EQ(vehicles.size(), fleet.expected["vehicles"].size());
    EXPECT_EQ(vehicles[0].registrations, std::vector<std::string>{fleet.expected["vehicles"][0]["registration"]});
    EXPECT_EQ(vehicles[0].units.size(), 1u);
    EXPECT_EQ(Count(*db, "stale_subject"), 0);
    EXPECT_GT(Count(*db, "day_total"), 0);
}

TEST_P(ArchiveTest, OverlappingFilesGiveTheSameIndexInAnyOrder) {
    const Fleet& fleet = SmallFleet();
    auto forward = Open();
    Import(*forward, {fleet.dir.string()});
    const std::string expected = DerivedRows(*forward);
    forward.reset();
    // A second archive fed newest first, one file per import.
    const DatabaseChoice other = Postgres() ? Choice() : DatabaseChoice{false, (Temp() / "reverse.db").string()};
    if (Postgres()) {
        forward = Open();
        forward->ExecScript("DELETE FROM download; DELETE FROM content; DELETE FROM day_total; DELETE FROM finding;");
    }
    auto reverse = OpenDatabase(other);
    for (auto it = fleet.files.rbegin(); it != fleet.files.rend(); ++it) Import(*reverse, {it->string()}, 1);
    EXPECT_EQ(DerivedRows(*reverse), expected);
    EXPECT_NE(expected.find("13:DF"), std::string::npos);
}

TEST_P(ArchiveTest, DaysOnWhichTwoDownloadsDifferAreReported) {
    // Two downloads of one unit over the same days with different activities.
    const auto pki = tachosynth::TestPki::Builtin();
    tachosynth::VuSynthOptions o;
    o.days = 4;
    o.activityChanges = 10;
    const auto a = tachosynth::VuSynth(pki, o).Download(false);
    o.activityChanges = 12;
    const auto b = tachosynth::VuSynth(pki, o).Download(false);
    for (const auto& [name, data] : {std::pair{"a.ddd", a}, std::pair{"b.ddd", b}})
        std::ofstream(Temp() / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    auto db = Open();
    EXPECT_EQ(Import(*db, {Temp().string()}).added, 2u);
    const auto gaps = Gaps(*db);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_TRUE(gaps[0].disagreement);
    EXPECT_EQ(gaps[0].kind, "vu");
    EXPECT_EQ((gaps[0].to - gaps[0].from) / 86400 + 1, 3);  // the fourth day is the download's own
}

TEST_P(ArchiveTest, ExportGivesTheOriginalFilesByteExactWithTheirHashes) {
    const Fleet& fleet = SmallFleet();
    auto db = Open();
    Import(*db, {fleet.dir.string()});
    const std::string card = fleet.expected["cards"][0]["card"];
    std::string out, err;
    ASSERT_EQ(RunTool({"export", "--db", DbArgument(), "--driver", card, "--from", "2024-02-01", "--to", "2024-03-31",
                       (Temp() / "inspector").string()},
                      &out, &err),
              0)
        << err;
    std::ifstream sums(Temp() / "inspector" / "SHA256SUMS");
    std::string sha, name;
    std::size_t files = 0;
    std::set<std::string> kinds;
    while (sums >> sha >> name) {
        std::ifstream in(Temp() / "inspector" / name, std::ios::binary);
        const Bytes data{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(Sha256Hex(data), sha) << name;
        // Byte-exact: one of the fleet's own files has exactly these bytes.
        EXPECT_TRUE(std::any_of(fleet.files.begin(), fleet.files.end(), [&](const fs::path& f) {
            std::ifstream original(f, std::ios::binary);
            return Bytes{std::istreambuf_iterator<char>(original), {}} == data;
        })) << name;
        kinds.insert(name.substr(0, 1));
        ++files;
    }
    EXPECT_GE(files, 3u);
    EXPECT_EQ(kinds, (std::set<std::string>{"C", "V"}));  // the cards and the VU the driver drove
    // An export never replaces files.
    EXPECT_EQ(RunTool({"export", "--db", DbArgument(), "--driver", card, "--from", "2024-02-01", "--to", "2024-03-31",
                       (Temp() / "inspector").string()},
                      nullptr, &err),
              2);
    EXPECT_NE(err.find("File exists"), std::string::npos) << err;
}

TEST_P(ArchiveTest, PruneRefusesInsideTwelveMonthsAndRemovesOlderDownloads) {
    const Fleet& fleet = SmallFleet();
    auto db = Open();
    Import(*db, {fleet.dir.string()});
    const std::int64_t end = Date(fleet.expected["end"]);
    EXPECT_THROW(Prune(*db, 364, end, false), std::invalid_argument);
    std::string err;
    EXPECT_EQ(RunTool({"prune", "--db", DbArgument(), "--older-than", "11m"}, nullptr, &err), 2);
    EXPECT_NE(err.find("12 months"), std::string::npos);
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size()));

    // 400 days after the fleet's end, keeping 13 months: the first ~4 months go.
    const std::int64_t now = end + 400 * 86400;
    const auto planned = Prune(*db, *ParseRetention("13m"), now, true);
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size()));
    ASSERT_FALSE(planned.empty());
    const auto removed = Prune(*db, *ParseRetention("13m"), now, false);
    ASSERT_EQ(removed.size(), planned.size());
    for (const auto& d : removed) EXPECT_LT(d.downloadTime, now - 396 * 86400);
    EXPECT_EQ(Count(*db, "download"), static_cast<std::int64_t>(fleet.files.size() - removed.size()));
    EXPECT_EQ(Count(*db, "content"), Count(*db, "download"));
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM download_subject WHERE download_id NOT IN (SELECT id FROM download)")[0].Int(0), 0);
    EXPECT_EQ(Count(*db, "stale_subject"), 0);
}

TEST_P(ArchiveTest, DriverReportMergesCardsAndVehicleUnits) {
    const Fleet& fleet = SmallFleet();
    auto db = Open();
    Import(*db, {fleet.dir.string()});
    const std::string card = fleet.expected["cards"][0]["card"];
    std::string out, err;
    ASSERT_EQ(RunTool({"report", "--db", DbArgument(), "--driver", card, "--from", "2024-03-01", "--to", "2024-03-31", "--format",
                       "json", "--tz", "UTC"},
                      &out, &err),
              0)
        << err;
    const json report = json::parse(out);
    EXPECT_NE(out.find(fleet.expected["cards"][0]["name"].get<std::string>()), std::string::npos);
    EXPECT_NE(out.find("C_2024"), std::string::npos);  // card files among the sources
    EXPECT_NE(out.find("V_2024"), std::string::npos);  // and VU downloads
    EXPECT_EQ(RunTool({"report", "--db", DbArgument(), "--driver", "DF99999999999900"}, nullptr, &err), 2);
    EXPECT_NE(err.find("no driver or card"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveTest, ::testing::ValuesIn(Databases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace corvane::archive::test
