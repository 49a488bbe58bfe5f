// tachoreport as a process on synthetic card files and VU downloads.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CardSynth.h"
#include "CardSynthG2.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "crypt/modCrypt.h"
#include "Vu2Synth.h"
#include "VuSynth.h"
#include "card/Card.h"
#include "container/ContainerLayers.h"
#include "vu2/VuDownload.h"

namespace {

namespace fs = std::filesystem;
using namespace VYTachoData;

const fs::path kTool = TACHOREPORT_EXE;

// Each test gets its own temporary folder named after the process id and the test, emptied before
// the test and removed after it, so concurrent test processes do not share files.
class ReportTool : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tachoreport_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const Bytes& data) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return p;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // With the default seed 1 this is the card whose holder the tests expect as "Müller, Jürgen".
    static Bytes CardFile(std::uint32_t seed = 1) {
        tachosynth::CardSynthOptions o;
        o.seed = seed;
        return tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
    }

    fs::path dir_;
};

// Splits one CSV line. A quote toggles quoted mode, a doubled quote inside quotes is one literal
// quote, and commas split only outside quotes. For example, a,"b,""c""",d gives a, then b,"c",
// then d. The list starts with one empty field, so an empty line gives one empty field.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}


// The CSV rows up to the distance: the days and what was done on them.
std::vector<std::vector<std::string>> DayColumns(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto f = CsvFields(line);
        // The first nine columns are Card, Driver, Date, the five activity columns and Distance,
        // as the header checked in ExpectCsvDays shows. Shorter rows, including the header row,
        // are kept as they are.
        f.resize(std::min<std::size_t>(f.size(), 9));
        rows.push_back(std::move(f));
    }
    return rows;
}

// Minutes per activity (rest, availability, work, driving, unknown) and
// distance of each day, summed straight from the decoded activity changes.
// After the card's last entry nothing is known.
using DaySum = std::array<int, 6>;
// Dates in yyyy-mm-dd order correctly as strings, so the maximum string is the card's last
// recorded day.
std::map<std::string, DaySum> DaySums(const CardDriverActivity& activity) {
    std::map<std::string, DaySum> sums;
    std::string lastDate;
    for (const auto& day : activity) lastDate = std::max(lastDate, day->ActivityRecordDate()->ToString("yyyy-mm-dd"));
    for (const auto& day : activity) {
        const std::string date = day->ActivityRecordDate()->ToString("yyyy-mm-dd");
        auto& s = sums[date];
        const auto& changes = *day->ActivityChangeData();
        for (int i = 1; i <= changes.Count(); ++i) {
            const auto& c = *changes.Item(i);
            const int from = c.TimeOfChange()->Value();
            // A change lasts until the next change's minute. The last change of a day lasts until
            // 1440, except on the last day, where it ends at its own minute and so counts nothing.
            const int to = i < changes.Count() ? changes.Item(i + 1)->TimeOfChange()->Value() : date == lastDate ? from : 1440;
            // The last change adds 1440 - to to unknown. That is 0 on ordinary days; on the last
            // day, with a last change at 600, to is 600 and unknown gains 840.
            s[4] += i == changes.Count() ? 1440 - to : 0;
            // Spans of zero or negative length, where times are equal or out of order, add
            // nothing.
            if (to <= from) continue;
            // Card status 1 together with driving status 0 counts as unknown instead of the
            // recorded activity. Every other span goes to the index of its activity value.
            const bool unknown = c.CardStatus()->Value() == 1 && c.DrivingStatus()->Value() == 0;
            s[unknown ? 4 : c.CurrentActivity()->Value()] += to - from;
        }
        s[5] = day->ActivityDayDistance()->Value();
    }
    return sums;
}

std::map<std::string, DaySum> DaySums(const Bytes& file) {
    Card card;
    card.setValue(file);
    return DaySums(*card.DriverCard()->CardDriverActivity());
}

// Every row of the CSV (of the rows whose driver column `rows` accepts) has
// the day's sums; distances are compared where withDistance.
template <class Accept>
void ExpectCsvDays(const std::string& csvText, const std::map<std::string, DaySum>& sums, Accept&& rows,
                   bool withDistance, std::size_t expectedRows) {
    // The header is checked by prefix, since rfind at position 0 tests "starts with". Columns
    // Driving, Work, Availability and Rest map to DaySum indexes 3, 2, 1 and 0.
    std::istringstream csv(csvText);
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line.rfind("Card,Driver,Date,Driving,Work,Availability,Rest,Unknown,Distance", 0), 0u) << line;
    std::size_t n = 0;
    while (std::getline(csv, line)) {
        const auto f = CsvFields(line);
        ASSERT_GE(f.size(), 9u) << line;
        // Rows whose driver column the filter rejects are neither checked nor counted.
        if (!rows(f[1])) continue;
        const auto it = sums.find(f[2]);
        // Every accepted row's date must appear among the sums, and the row count must equal
        // expectedRows. Together these catch extra days and missing days.
        ASSERT_NE(it, sums.end()) << "a day the file has no record of: " << line;
        const auto& s = it->second;
        EXPECT_EQ(std::stoi(f[3]), s[3]) << line;  // driving
        EXPECT_EQ(std::stoi(f[4]), s[2]) << line;  // work
        EXPECT_EQ(std::stoi(f[5]), s[1]) << line;  // availability
        EXPECT_EQ(std::stoi(f[6]), s[0]) << line;  // rest
        EXPECT_EQ(std::stoi(f[7]), s[4]) << line;  // unknown
        if (withDistance) {
            EXPECT_EQ(std::stoi(f[8]), s[5]) << line;
        }
        ++n;
    }
    EXPECT_EQ(n, expectedRows);
}

// Card form: every row is accepted, distances are compared, and there is one row per summed day.
void ExpectCsvDays(const std::string& csvText, const std::map<std::string, DaySum>& sums) {
    ExpectCsvDays(csvText, sums, [](const std::string&) { return true; }, true, sums.size());
}

// UTC as the report zone makes the report's days coincide with the card's day records, which
// DaySums counts by date.
TEST_F(ReportTool, CsvDaysEqualTheSumOfTheCardsActivityChanges) {
    const Bytes file = CardFile();
    const auto r = tachosynth::RunTool(kTool, {Write("card.ddd", file).string(), "--tz", "UTC", "--format", "csv",
                                               "-o", (dir_ / "out.csv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectCsvDays(Read(dir_ / "out.csv"), DaySums(file));
}

// A card with the second-generation application, with and without the
// first-generation one: each day once, as its day records say, and the same
// days whichever application the file carries (the synthetic applications
// share only the day records, so places and vehicles may differ).
TEST_F(ReportTool, SecondGenerationCardGivesEachDayOnce) {
    // firstGeneration is switched off only for the second synth, so both and g2only share the same
    // seed.
    tachosynth::CardSynthG2Options o;
    o.card.seed = 3;
    const tachosynth::CardSynthG2 both(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o);
    o.firstGeneration = false;
    const tachosynth::CardSynthG2 g2only(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o);

    Card card;
    card.setValue(g2only.File());
    ASSERT_TRUE(card.TachographG2() && card.TachographG2()->CardDriverActivity());
    const auto sums = DaySums(*card.TachographG2()->CardDriverActivity());
    ASSERT_FALSE(sums.empty());

    std::string gen1Csv;
    // The three files are the first-generation application alone, both applications, and the
    // second generation only. All are checked against sums from the g2-only card's G2 activity,
    // and the first file's CSV serves as the reference for DayColumns.
    for (const auto& [name, file] : {std::pair<std::string, Bytes>{"gen1.ddd", both.FirstGeneration().File()},
                                     {"both.ddd", both.File()}, {"g2only.ddd", g2only.File()}}) {
        SCOPED_TRACE(name);
        const auto r = tachosynth::RunTool(kTool, {Write(name, file).string(), "--tz", "UTC", "--format", "csv"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ExpectCsvDays(r.out, sums);
        // gen1Csv is set on the first iteration, so that iteration's DayColumns comparison is with
        // itself.
        if (gen1Csv.empty()) gen1Csv = r.out;
        EXPECT_EQ(DayColumns(r.out), DayColumns(gen1Csv));
    }
}

// Per card slot of a second-generation VU (both versions): the minutes of
// each day from its activity changes; before the first change of a day the
// slot keeps its last activity of the day before, and on the day of the
// download its last one lasts until the minute of the download.
std::map<std::string, DaySum> SlotDaySums(const Bytes& download, int slot) {
    const auto vu = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(download));
    std::map<std::string, DaySum> sums;
    std::optional<int> carry;
    std::string downloaded;  // "yyyy-mm-dd hh:mm"
    for (const auto& array : vu.Overview()->Arrays())
        if (array.RecordType() == Gen2::kCurrentDateTime) downloaded = array[0]["currentDateTime"].ToString().substr(0, 16);
    for (const auto& block : vu.Blocks()) {
        // The mask ignores the high nibble, which differs between versions just as 21h and 31h do
        // for the overview, so blocks of this kind pass in both versions.
        if ((block.Trep() & 0x0F) != 2) continue;
        std::string date;
        std::vector<std::pair<int, int>> changes;  // minute, activity
        for (const auto& array : block.Arrays())
            for (std::size_t i = 0; i < array.NoOfRecords(); ++i) {
                const auto r = array[i];
                if (array.RecordType() == Gen2::kDateOfDayDownloaded) date = r["dateOfDayDownloaded"].ToString().substr(0, 10);
                if (array.RecordType() == Gen2::kActivityChangeInfo && r["slot"].Value() == slot)
                    changes.emplace_back(static_cast<int>(r["time"].Value()), static_cast<int>(r["activity"].Value()));
            }
        auto& s = sums[date];
        int minute = 0;
        // A day starts with the slot's last activity from the day before; unknown applies only
        // before the first change ever seen.
        std::optional<int> activity = carry;
        for (const auto& [at, next] : changes) {
            // For example, with a carried activity of 3 and changes (0, 0) and (480, 2): the first
            // change adds nothing because at equals minute. The second adds 480 to s[0], and on a
            // day that is not the download day, s[2] gains 960 below.
            if (at > minute) s[activity ? *activity : 4] += std::min(at, 1440) - minute;
            // Change minutes past 1440 are clamped to the end of the day, and minute never moves
            // backwards.
            minute = std::max(minute, std::min(at, 1440));
            activity = next;
        }
        // On the download date the day ends at the download's hour and minute, read from
        // "yyyy-mm-dd hh:mm"; on any other day it ends at 1440.
        const int end = downloaded.starts_with(date) ? std::stoi(downloaded.substr(11, 2)) * 60 + std::stoi(downloaded.substr(14, 2)) : 1440;
        s[activity ? *activity : 4] += std::max(end - minute, 0);
        // Time after the end on the download day counts as unknown. The max with minute stops
        // changes recorded past the end from being counted twice.
        s[4] += 1440 - std::max(end, minute);
        carry = activity;
    }
    return sums;
}

TEST_F(ReportTool, SecondGenerationVuCsvDaysEqualTheSumOfItsActivityChanges) {
    tachosynth::VuSynthOptions o;
    o.days = 7;
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        const Bytes download = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, version).Download();
        const auto file = Write("vu" + std::to_string(version) + ".ddd", download);
        const auto r = tachosynth::RunTool(kTool, {file.string(), "--tz", "UTC", "--format", "csv"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const int slot : {0, 1}) {
            // Slot rows are told apart by a " (1)" or " (2)" suffix on the driver column, and the
            // name must be longer than the suffix itself.
            const std::string suffix = slot == 0 ? " (1)" : " (2)";
            const auto sums = SlotDaySums(download, slot);
            ExpectCsvDays(
                r.out, sums,
                [&](const std::string& driver) {
                    return driver.size() > suffix.size() && driver.ends_with(suffix);
                },
                false, sums.size());
        }
        // The card holders of the insertion records have their own rows.
        EXPECT_NE(r.out.find("\nVY"), std::string::npos) << r.out;

        // The same download in a container reads the same.
        const auto wrapped = Write("vu.vy", EncryptionLayer(download));
        // The encrypted container must give the same day columns as the raw download.
        const auto inContainer = tachosynth::RunTool(kTool, {wrapped.string(), "--tz", "UTC", "--format", "csv"});
        ASSERT_EQ(inContainer.exitCode, 0) << inContainer.err;
        EXPECT_EQ(DayColumns(inContainer.out), DayColumns(r.out));

        // Cut short: named as an error, nothing reported from it.
        const auto cut = Write("cut.ddd", Bytes(download.begin(), download.begin() + static_cast<std::ptrdiff_t>(download.size() / 2)));
        const auto bad = tachosynth::RunTool(kTool, {cut.string(), "--tz", "UTC", "--format", "csv"});
        // Half the download does not decode. As the only file given, it yields exit 2, and the
        // error names the file.
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.err.find("cut.ddd: error"), std::string::npos) << bad.err;
    }
}

// --from and --to are inclusive, so 20 to 22 March gives three days. No timeline entry may end
// before the first day shown.
TEST_F(ReportTool, DatesLimitTheDaysShown) {
    const auto r = tachosynth::RunTool(kTool, {Write("card.ddd", CardFile()).string(), "--tz", "UTC", "--format", "json",
                                               "--from", "2024-03-20", "--to", "2024-03-22", "--lang", "de"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["drivers"].size(), 1u);
    const auto& days = j["drivers"][0]["days"];
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0]["date"], "2024-03-20");
    EXPECT_EQ(days[2]["date"], "2024-03-22");
    for (const auto& p : j["drivers"][0]["timeline"]) EXPECT_GE(p["end"].get<std::string>(), "2024-03-20T00:00");
}

TEST_F(ReportTool, TheSameCardTwiceIsOneDriverWithEachDayOnce) {
    const Bytes file = CardFile();
    const auto once = tachosynth::RunTool(kTool, {Write("a.ddd", file).string(), "--tz", "UTC", "--format", "csv"});
    Write("b.ddd", file);
    const auto folder = tachosynth::RunTool(kTool, {dir_.string(), "--tz", "UTC", "--format", "csv"});
    ASSERT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_EQ(folder.out, once.out);
}

TEST_F(ReportTool, VuDownloadGivesEachCardHoldersTimeline) {
    tachosynth::VuSynthOptions o;
    o.days = 28;
    const auto vu = Write("vu.ddd", tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(false));
    const auto r = tachosynth::RunTool(kTool, {vu.string(), "--tz", "Europe/Berlin", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["zone"], "Europe/Berlin");
    ASSERT_FALSE(j["drivers"].empty());
    int slots = 0;
    for (const auto& d : j["drivers"]) {
        // Rows with cardSlot set belong to the VU's slots; the others belong to card holders.
        if (d["cardSlot"]) {
            // The VU records each slot all day, card or not.
            ++slots;
            EXPECT_EQ(d["days"].size(), 29u);  // 28 UTC days shown in Berlin time
            for (const auto& day : d["days"]) {
                const int known = day["drivingMinutes"].get<int>() + day["workMinutes"].get<int>() +
                                  day["availabilityMinutes"].get<int>() + day["restMinutes"].get<int>();
                EXPECT_EQ(known + day["unknownMinutes"].get<int>(), 1440);
                // The first and last Berlin dates reach partly outside the UTC data, so only those
                // two may have unknown minutes.
                if (day["date"] != "2024-01-01" && day["date"] != "2024-01-29") {
                    EXPECT_EQ(known, 1440) << day["date"];
                }
            }
            continue;
        }
        EXPECT_TRUE(d["name"] == "Mustermann, Erika" || d["name"] == "Müller, Jürgen") << d["name"];
        // Each synthetic card goes in a minute past the hour and comes out on the next hour.
        int known = 0;
        for (const auto& day : d["days"])
            known += day["drivingMinutes"].get<int>() + day["workMinutes"].get<int>() +
                     day["availabilityMinutes"].get<int>() + day["restMinutes"].get<int>();
        EXPECT_EQ(known, 59) << d["card"];
    }
    // Exactly two slot rows are expected.
    EXPECT_EQ(slots, 2);
}

TEST_F(ReportTool, HelpAndErrors) {
    const auto help = tachosynth::RunTool(kTool, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: tachoreport FILE..."), std::string::npos);
    // No arguments at all means no FILE, which is a usage error.
    EXPECT_EQ(tachosynth::RunTool(kTool, {}).exitCode, 2);
    // pdf is a valid format, so the 2 here comes from x.ddd not being readable.
    EXPECT_EQ(tachosynth::RunTool(kTool, {"x.ddd", "--format", "pdf"}).exitCode, 2);
    EXPECT_EQ(tachosynth::RunTool(kTool, {"x.ddd", "--from", "2024-02-30"}).exitCode, 2);
    // The card is readable, so the 2 comes from the unknown zone.
    EXPECT_EQ(tachosynth::RunTool(kTool, {Write("c.ddd", CardFile()).string(), "--tz", "Nowhere/City"}).exitCode, 2);

    // A broken file is named; the readable ones are still reported.
    const auto broken = Write("broken.ddd", Bytes{0x76, 0x02, 0x01});
    // The broken file is listed first and the card second: the card is still reported, and the
    // exit code is 1.
    const auto r = tachosynth::RunTool(kTool, {broken.string(), (dir_ / "c.ddd").string(), "--tz", "UTC"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("broken.ddd"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Müller, Jürgen"), std::string::npos);
    // With the broken file alone nothing is readable, so the exit code is 2.
    EXPECT_EQ(tachosynth::RunTool(kTool, {broken.string()}).exitCode, 2);
}

// What a company files: its header from the settings, the week view, the
// data-integrity section, the legend of the classes and the signature lines;
// a VU report opens with the vehicle and its drivers.
TEST_F(ReportTool, SignOffSectionsAndLegend) {
    // The company name and address are written into the scoped registry, where the tool reads them
    // for its header.
    const tachosynth::ScopedTestRegistry registry;
    auto store = registry.Store();
    ASSERT_EQ(store.SetString(VYTachoData::modCrypt::kSettingsKey, "CompanyName", "Spedition Beispiel GmbH"), corvane::platform::RegWrite::Ok);
    ASSERT_EQ(store.SetString(VYTachoData::modCrypt::kSettingsKey, "CompanyAddress", "Hafenstr. 1, 28195 Bremen"),
              corvane::platform::RegWrite::Ok);
    const auto card = Write("card.ddd", CardFile());
    for (const std::string format : {"text", "html"}) {
        SCOPED_TRACE(format);
        const auto r = tachosynth::RunTool(kTool, {card.string(), "--tz", "UTC", "--format", format});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const char* text : {"Spedition Beispiel GmbH", "Hafenstr. 1, 28195 Bremen", "Weeks", "Weekly rest", "Data integrity",
                                 "Legend", "Art. 8(6) reduced weekly rest 24 h: under 24:00 MI, under 22:00 SI, under 20:00 VSI",
                                 "Driver: signature and date", "Transport manager: signature and date"})
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    const auto json = nlohmann::json::parse(tachosynth::RunTool(kTool, {card.string(), "--tz", "UTC", "--format", "json"}).out);
    EXPECT_EQ(json["company"]["name"], "Spedition Beispiel GmbH");
    ASSERT_FALSE(json["drivers"][0]["weeks"].empty());
    EXPECT_TRUE(json["drivers"][0]["weeks"][0].contains("weeklyRests"));
    // The workingTime section appears only with --working-time.
    EXPECT_FALSE(json["drivers"][0].contains("workingTime"));
    const auto withWork = tachosynth::RunTool(kTool, {card.string(), "--tz", "UTC", "--working-time"});
    EXPECT_NE(withWork.out.find("Working time (Directive 2002/15/EC):"), std::string::npos);

    // A VU report must start with the header lines, a blank line, the Files list with each file's
    // signature state, another blank line, and then "Vehicle overview:".
    tachosynth::VuSynthOptions o;
    o.days = 7;
    const auto vu = Write("vu.ddd", tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(false));
    const auto r = tachosynth::RunTool(kTool, {vu.string(), "--tz", "UTC"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Header, the files with their signature state, then the vehicle and its drivers.
    EXPECT_EQ(r.out.rfind("Spedition Beispiel GmbH\nHafenstr. 1, 28195 Bremen\n\nFiles:\n  " + vu.string() + ": signature valid\n\n"
                          "Vehicle overview:\n", 0), 0u) << r.out.substr(0, 400);
    // The list of drivers comes before the first section for a single driver.
    EXPECT_LT(r.out.find("Drivers:"), r.out.find("Driver: "));
}

// A report on a file whose signature fails says so before anything else;
// the data is still shown.
TEST_F(ReportTool, AnInvalidSignatureOpensTheReport) {
    const tachosynth::ScopedTestRegistry registry;
    Bytes file = CardFile();
    const auto good = Write("good.ddd", file);
    // One letter of the holder's name in the signed identification.
    const std::string name = "ller";
    // The first match of "ller" is taken. The SIGNATURE INVALID (Identification) line checked
    // below confirms that it lies in the signed identification.
    const auto at = std::search(file.begin(), file.end(), name.begin(), name.end());
    ASSERT_NE(at, file.end());
    *at = 'X';
    const auto bad = Write("bad.ddd", file);
    const auto r = tachosynth::RunTool(kTool, {bad.string(), "--tz", "UTC"});
    // An invalid signature still gives exit 0, because the data is reported with a warning in
    // front.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("WARNING: this report rests on data whose signature is invalid; it may have been altered: " + bad.string(), 0), 0u)
        << r.out.substr(0, 300);
    EXPECT_NE(r.out.find(bad.string() + ": SIGNATURE INVALID (Identification)"), std::string::npos);
    const auto j = nlohmann::json::parse(tachosynth::RunTool(kTool, {good.string(), bad.string(), "--tz", "UTC", "--format", "json"}).out);
    ASSERT_EQ(j["files"].size(), 2u);
    EXPECT_EQ(j["files"][0]["signature"], "invalid");  // in name order: bad.ddd first
    EXPECT_EQ(j["files"][1]["signature"], "valid");
    const auto html = tachosynth::RunTool(kTool, {bad.string(), "--tz", "UTC", "--format", "html"});
    // In HTML the warning must come before the first section.
    EXPECT_LT(html.out.find("class=\"warning\""), html.out.find("<section"));
}

// Hostile folders: a link to itself is skipped with a warning, the rest is
// reported; the order of the names given does not change the report.
TEST_F(ReportTool, LinkLoopsAreSkippedAndArgumentOrderDoesNotMatter) {
    // The a_ and b_ prefixes fix the name order of the two files.
    const auto card = Write("a_card.ddd", CardFile());
    tachosynth::VuSynthOptions o;
    o.days = 28;
    const auto vu = Write("b_vu.ddd", tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(false));
    // A link to itself cannot be resolved by status, so Expand skips it with a warning and the
    // exit code becomes 1.
    fs::create_symlink(dir_ / "loop.ddd", dir_ / "loop.ddd");
    const auto folder = tachosynth::RunTool(kTool, {dir_.string(), "--tz", "UTC", "--format", "csv"});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("loop.ddd: skipped"), std::string::npos) << folder.err;
    // The loop named directly is also skipped, and the card named next to it is still reported.
    const auto named = tachosynth::RunTool(kTool, {(dir_ / "loop.ddd").string(), card.string(), "--tz", "UTC", "--format", "csv"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.out.find("Müller, Jürgen"), std::string::npos);

    const auto forward = tachosynth::RunTool(kTool, {card.string(), vu.string(), "--tz", "UTC", "--format", "json"});
    const auto backward = tachosynth::RunTool(kTool, {vu.string(), card.string(), "--tz", "UTC", "--format", "json"});
    ASSERT_EQ(forward.exitCode, 0) << forward.err;
    EXPECT_EQ(forward.out, backward.out);
    // The folder run, which skipped the loop, gives the same CSV as the two files named in either
    // order.
    EXPECT_EQ(folder.out, tachosynth::RunTool(kTool, {vu.string(), card.string(), "--tz", "UTC", "--format", "csv"}).out);
}

// The PDF report read back by poppler: A4 pages, the days of the four weeks
// on them, the sign-off at the end.
TEST_F(ReportTool, PdfHasA4PagesWithTheDays) {
    // The test is skipped when either poppler tool is missing.
    for (const char* tool : {"/usr/bin/pdfinfo", "/usr/bin/pdftotext"})
        if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
    const tachosynth::ScopedTestRegistry registry;  // the synthetic card's signatures hold
    const auto pdf = dir_ / "report.pdf";
    const auto r = tachosynth::RunTool(kTool, {Write("card.ddd", CardFile()).string(), "--tz", "Europe/Berlin", "--format", "pdf",
                                               "--from", "2024-03-11", "--to", "2024-04-07", "-o", pdf.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto info = tachosynth::RunTool("/usr/bin/pdfinfo", {pdf.string()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    const auto at = info.out.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // The page count follows "Pages:"; stoi skips the spaces in front of it.
    const int pages = std::stoi(info.out.substr(at + 6));
    const auto text = tachosynth::RunTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // pdftotext ends each page with a form feed, so the number of form feeds equals the number of
    // pages.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\f'), pages);
    // The 28 days from 11 March to 7 April fit on two pages.
    EXPECT_EQ(pages, 2) << text.out;
    const std::string firstPage = text.out.substr(0, text.out.find('\f'));
    for (const char* s : {"card.ddd: signature valid", "Activity report: Müller, Jürgen", "2024-03-11", "Driving"})
        EXPECT_NE(firstPage.find(s), std::string::npos) << s;
    for (int day = 11; day <= 31; ++day) EXPECT_NE(text.out.find("2024-03-" + std::to_string(day)), std::string::npos) << day;
    for (const char* s : {"2024-04-07", "Weeks", "Data integrity", "Legend", "Transport manager: signature and date"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s;
    EXPECT_EQ(text.out.find("\n2024-04-08"), std::string::npos);  // no day after the range
    // When TACHOREPORT_PDF is set, the PDF is copied to that path for inspection.
    if (const char* keep = std::getenv("TACHOREPORT_PDF")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
}

// The HTML report opened by a real browser: it must render without any
// script or network, with one chart per day.
TEST_F(ReportTool, HtmlRendersInHeadlessChromium) {
    const fs::path chromium = "/usr/bin/chromium";
    if (!fs::exists(chromium)) GTEST_SKIP() << "chromium is not installed";
    const tachosynth::ScopedTestRegistry registry;
    const auto html = dir_ / "report.html";
    const auto r = tachosynth::RunTool(kTool, {Write("card.ddd", CardFile()).string(), "--tz", "Europe/Berlin", "--format",
                                               "html", "--from", "2024-03-11", "--to", "2024-04-07", "-o", html.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The flags shared by both chromium runs: headless, no sandbox or background network traffic,
    // and a profile folder inside the test folder that is removed with it.
    const std::vector<std::string> common = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                             "--disable-component-update", "--disable-sync", "--no-first-run",
                                             "--user-data-dir=" + (dir_ / "profile").string()};
    auto args = common;
    args.insert(args.end(), {"--dump-dom", "file://" + html.string()});
    const auto dom = tachosynth::RunTool(chromium, args);
    ASSERT_EQ(dom.exitCode, 0) << dom.err;
    std::size_t bars = 0;
    // Counts every bar chart. Moving at one past each match lets the next find start after it.
    for (std::size_t at = 0; (at = dom.out.find("<svg class=\"bar\"", at)) != std::string::npos; ++at) ++bars;
    // One chart for each of the 28 days from 11 March to 7 April.
    EXPECT_EQ(bars, 28u);
    EXPECT_NE(dom.out.find("Müller, Jürgen"), std::string::npos);
    // The rendered DOM must contain no script element.
    EXPECT_EQ(dom.out.find("<script"), std::string::npos);

    args = common;
    const auto png = dir_ / "report.png";
    args.insert(args.end(), {"--window-size=1400,1800", "--screenshot=" + png.string(), "file://" + html.string()});
    const auto shot = tachosynth::RunTool(chromium, args);
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    // A screenshot larger than 10000 bytes shows that the page rendered with visible content.
    EXPECT_GT(fs::file_size(png), 10000u);
    // When TACHOREPORT_SCREENSHOT is set, the screenshot is copied to that path.
    if (const char* keep = std::getenv("TACHOREPORT_SCREENSHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
