/*
 * Implements the subcommands of the archive tool. Run looks up the first argument in a table and
 * hands the whole list to a handler. The handler parses the rest with Parse, opens the database
 * chosen by --db, calls a query or store function, and prints either aligned text or, with --json,
 * an indented JSON document. Parse accepts --db and --json for every command. A UsageError is
 * printed with the usage text and other exceptions without it, both by Run and both with status 2.
 * Import alone returns 1, when any file was rejected.
 */
#include "ArchiveCommands.h"

#include <unistd.h>

#include <charconv>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "crypt/modCrypt.h"
#include "db/OpenDatabase.h"
#include "import/Importer.h"
#include "index/Analysis.h"
#include "platform/registry/RegistryStore.h"
#include "store/Export.h"
#include "store/Prune.h"
#include "store/Queries.h"

namespace corvane::archivetool {

using namespace corvane::archive;
using nlohmann::json;

namespace {

// Marks a wrong command line, which Run answers with the usage text as well as the message.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line after the command: options with values, flags, the rest.
struct Arguments {
    // Keyed by the option as typed, dashes included; a repeated option keeps its last value.
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> rest;

    std::optional<std::string> Get(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

// Starts at index 1 to skip the command name. A valued option always takes the next argument, even
// one starting with '-', and a lone "-" goes to rest. For example, "files --driver X --json dir"
// yields the value X for --driver, the flag --json and the rest entry dir.
Arguments Parse(const std::vector<std::string>& args, const std::set<std::string>& valued, const std::set<std::string>& flags) {
    Arguments a;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (valued.contains(arg) || arg == "--db") {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            a.values[arg] = args[++i];
        } else if (flags.contains(arg) || arg == "--json") {
            a.flags.insert(arg);
        } else if (arg.starts_with("-") && arg != "-") {
            throw UsageError("unknown option " + arg);
        } else {
            a.rest.push_back(arg);
        }
    }
    return a;
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string DateText(std::int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm utc{};
    // gmtime_r gives UTC, so every printed date and time is UTC; t = 0 gives "1970-01-01".
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}
std::string DateTimeText(std::int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

// addDays shifts the parsed date by whole days of kDaySeconds; FilterOf uses 1 to reach the start
// of the day after --to.
std::optional<std::int64_t> DateOption(const Arguments& a, const std::string& name, std::int64_t addDays = 0) {
    const auto text = a.Get(name);
    if (!text) return std::nullopt;
    const auto date = ParseReportDate(*text);
    if (!date) throw UsageError(name + ": not a date (YYYY-MM-DD): " + *text);
    return *date + addDays * kDaySeconds;
}

std::int64_t NumberOption(const Arguments& a, const std::string& name, std::int64_t fallback) {
    const auto text = a.Get(name);
    if (!text) return fallback;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), n);
    // Rejects a failed or overflowing parse, trailing text such as "5x", and values outside 0 to
    // 100000. A leading '+' fails the parse and "-3" fails the lower bound.
    if (error != std::errc() || end != text->data() + text->size() || n < 0 || n > 100000)
        throw UsageError(name + " needs a number: " + *text);
    return n;
}

std::unique_ptr<Database> Open(const Arguments& a) { return OpenDatabase(ChosenDatabase(a.Get("--db"))); }

void Print(const json& j) { std::cout << j.dump(2) << "\n"; }

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    // Separates with ", ", so {"a","b"} gives "a, b" and an empty list gives "".
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

int Import(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--jobs", "--test-root", "--source"}, {});
    if (a.rest.empty()) throw UsageError("import needs files or folders");
    // The key record is read and installed before the database is opened. A file that cannot be
    // read yields no bytes and fails the same size check.
    if (const auto root = a.Get("--test-root")) {
        std::ifstream in(*root, std::ios::binary);
        const Bytes record{std::istreambuf_iterator<char>(in), {}};
        if (record.size() != VYTachoData::modCrypt::kKeyRecordSize) throw UsageError(*root + ": is no test root key record");
        VYTachoData::modCrypt::UseTestRootKey(record);
    }
    auto db = Open(a);
    ImportOptions options;
    options.jobs = static_cast<unsigned>(NumberOption(a, "--jobs", 0));
    options.source = a.Get("--source").value_or("");
    // The progress display runs only when standard error is a terminal and --json is off, keeping
    // it out of redirected logs and machine output.
    options.progress = isatty(STDERR_FILENO) && !a.flags.contains("--json");
    std::vector<std::pair<std::string, std::string>> rejected;
    // Called for each rejected file. The pairs are kept for the JSON output and, without --json,
    // also printed at once.
    const ImportResult result = ImportPaths(*db, a.rest, options, [&](const std::string& file, const std::string& why) {
        rejected.emplace_back(file, why);
        if (!a.flags.contains("--json")) std::cerr << "corvane-archive: rejected " << file << ": " << why << "\n";
    });
    if (a.flags.contains("--json")) {
        json r = json::array();
        for (const auto& [file, why] : rejected) r.push_back({{"file", file}, {"reason", why}});
        Print({{"added", result.added}, {"duplicates", result.duplicates}, {"rejected", r}, {"skipped", result.skipped}});
    } else {
        std::cout << "Imported " << result.added << " new, " << result.duplicates << " already archived, " << result.rejected
                  << " rejected, " << result.skipped << " skipped (no tachograph files) into " << db->Describe() << "\n";
    }
    // Any rejection gives status 1, even when other files were added.
    return result.rejected ? 1 : 0;
}

Intervals IntervalsFromSettings() {
    const auto settings = platform::RegistryStore::Default();
    Intervals i;
    // A missing or zero setting keeps the default interval that Intervals already holds.
    if (const auto v = settings.GetDword(kSettingsKey, "CardDownloadInterval"); v && *v > 0) i.card = *v;
    if (const auto v = settings.GetDword(kSettingsKey, "VuDownloadInterval"); v && *v > 0) i.vu = *v;
    return i;
}

int DueCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--at", "--within"}, {});
    // Without --at, the due dates are judged at the current time; --within defaults to 7.
    const std::int64_t at = DateOption(a, "--at").value_or(Now());
    auto db = Open(a);
    const auto rows = Due(*db, at, NumberOption(a, "--within", 7), IntervalsFromSettings());
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& r : rows)
            j.push_back({{"kind", r.kind}, {"id", r.subject}, {"name", r.name}, {"last_download", DateTimeText(r.lastDownload)},
                         {"due", DateText(r.due)}, {"state", DueStateText(r.state)}});
        Print(j);
        return 0;
    }
    std::printf("%-5s %-18s %-28s %-16s %-10s %s\n", "Kind", "Card / VIN", "Holder / registration", "Last download", "Due", "State");
    for (const auto& r : rows)
        std::printf("%-5s %-18s %-28s %-16s %-10s %s\n", r.kind.c_str(), r.subject.c_str(), r.name.substr(0, 28).c_str(),
                    DateTimeText(r.lastDownload).c_str(), DateText(r.due).c_str(), DueStateText(r.state));
    return 0;
}

int GapsCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {}, {});
    auto db = Open(a);
    const auto rows = Gaps(*db);
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& g : rows)
            j.push_back({{"kind", g.kind}, {"id", g.subject}, {"from", DateText(g.from)}, {"to", DateText(g.to)},
                         {"days", (g.to - g.from) / kDaySeconds + 1}, {"problem", g.disagreement ? "disagree" : "missing"}});
        Print(j);
        return 0;
    }
    if (rows.empty()) std::cout << "No gaps: every day since the first download is covered.\n";
    for (const auto& g : rows)
        std::printf("%-5s %-18s %s .. %s  %3lld day(s) %s\n", g.kind.c_str(), g.subject.c_str(), DateText(g.from).c_str(),
                    DateText(g.to).c_str(), static_cast<long long>((g.to - g.from) / kDaySeconds + 1),
                    g.disagreement ? "downloads disagree" : "not covered by any download");
    return 0;
}

int DriversCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {}, {});
    auto db = Open(a);
    const auto rows = Drivers(*db);
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& d : rows)
            j.push_back({{"driver", d.key}, {"name", d.name}, {"names", d.names}, {"cards", d.cards},
                         {"last_download", d.lastDownload ? json(DateTimeText(*d.lastDownload)) : json()}});
        Print(j);
        return 0;
    }
    for (const auto& d : rows)
        std::printf("%-32s %-18s cards: %s\n", d.name.c_str(), d.key.c_str(), Joined(d.cards).c_str());
    return 0;
}

int VehiclesCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {}, {});
    auto db = Open(a);
    const auto rows = Vehicles(*db);
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& v : rows)
            j.push_back({{"vin", v.vin}, {"registrations", v.registrations}, {"vehicle_units", v.units},
                         {"last_download", v.lastDownload ? json(DateTimeText(*v.lastDownload)) : json()}});
        Print(j);
        return 0;
    }
    for (const auto& v : rows)
        std::printf("%-17s  %-24s units: %s\n", v.vin.c_str(), Joined(v.registrations).c_str(), Joined(v.units).c_str());
    return 0;
}

DownloadFilter FilterOf(const Arguments& a) {
    DownloadFilter f;
    f.driver = a.Get("--driver");
    f.vehicle = a.Get("--vehicle");
    f.from = DateOption(a, "--from");
    f.to = DateOption(a, "--to", 1);
    // For --to D the bound becomes the start of the day after D minus one second, so all of day D
    // is included.
    if (f.to) *f.to -= 1;
    return f;
}

int FilesCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--driver", "--vehicle", "--from", "--to"}, {});
    auto db = Open(a);
    const auto rows = Downloads(*db, FilterOf(a));
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& d : rows)
            j.push_back({{"sha256", d.sha256},
                         {"kind", d.kind},
                         {"generation", d.generation},
                         {"id", d.subject},
                         {"size", d.size},
                         {"download_time", DateTimeText(d.downloadTime)},
                         {"covers", d.coverBegin ? json({DateText(*d.coverBegin), DateText(*d.coverEnd)}) : json()},
                         {"parts", d.parts},
                         {"verification", json::parse(d.verification)},
                         {"exit_class", d.exitClass},
                         {"source", d.source}});
        Print(j);
        return 0;
    }
    for (const auto& d : rows)
        std::printf("%s  %-4s %-18s %s  %s..%s  %s  %s\n", d.sha256.substr(0, 16).c_str(), d.kind.c_str(), d.subject.c_str(),
                    DateTimeText(d.downloadTime).c_str(), d.coverBegin ? DateText(*d.coverBegin).c_str() : "-",
                    d.coverEnd ? DateText(*d.coverEnd).c_str() : "-", d.exitClass ? "FAULTS" : "verified", d.source.c_str());
    return 0;
}

int ExportCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--driver", "--vehicle", "--from", "--to"}, {});
    // Comparing the two has_value results rejects both giving both options and giving neither.
    if (a.Get("--driver").has_value() == a.Get("--vehicle").has_value()) throw UsageError("export needs --driver or --vehicle");
    if (!a.Get("--from") || !a.Get("--to") || a.rest.size() != 1) throw UsageError("export needs --from, --to and one folder");
    auto db = Open(a);
    const auto files = ExportDownloads(*db, Downloads(*db, FilterOf(a)), a.rest[0]);
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& f : files) j.push_back({{"file", f.name}, {"sha256", f.sha256}});
        Print(j);
    } else {
        std::cout << "Exported " << files.size() << " file(s) and SHA256SUMS to " << a.rest[0] << "\n";
    }
    return 0;
}

int ReportCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--driver", "--from", "--to", "--format", "--tz", "-o"}, {});
    const auto driver = a.Get("--driver");
    if (!driver) throw UsageError("report needs --driver CARD");
    // An explicit --format wins over --json; --json alone chooses json and the default is text.
    const auto format = ReportFormatOf(a.Get("--format").value_or(a.flags.contains("--json") ? "json" : "text"));
    if (!format) throw UsageError("--format must be text, csv, json or html");
    auto db = Open(a);
    const auto key = DriverKeyOf(*db, *driver);
    if (!key) throw DatabaseError("no driver or card " + *driver + " in the archive");
    DownloadFilter filter;
    filter.driver = *key;
    // A day's rest and the weekly checks reach back: a week more on each side.
    const auto from = DateOption(a, "--from"), to = DateOption(a, "--to");
    // The widened range only selects files. WriteDriverReport still gets the unwidened from and
    // to, which may be absent.
    if (from) filter.from = *from - 8 * kDaySeconds;
    if (to) filter.to = *to + 8 * kDaySeconds;
    std::vector<ReportFile> files;
    for (const auto& d : Downloads(*db, filter)) files.push_back({Content(*db, d.sha256), ExportName(d)});
    std::ofstream file;
    if (const auto out = a.Get("-o")) {
        file.open(*out, std::ios::binary);
        if (!file) throw std::runtime_error("cannot write " + *out);
    }
    // Without -o the report goes to standard output.
    std::ostream& out = file.is_open() ? static_cast<std::ostream&>(file) : std::cout;
    if (!WriteDriverReport(files, *key, from, to, *format, a.Get("--tz").value_or(""), out))
        throw DatabaseError("the archive holds no activities of " + *driver + " in that period");
    // Flushing before the state check makes a failed write surface as an error instead of being
    // lost.
    out.flush();
    if (!out) throw std::runtime_error("cannot write the report");
    return 0;
}

int PruneCommand(const std::vector<std::string>& args) {
    const Arguments a = Parse(args, {"--older-than"}, {"--dry-run"});
    const auto text = a.Get("--older-than");
    if (!text) throw UsageError("prune needs --older-than DURATION");
    const auto days = ParseRetention(*text);
    if (!days) throw UsageError("--older-than: a duration like 12m, 2y, 400d or 60w: " + *text);
    // The minimum is checked before the database is opened, so a too-short retention touches
    // nothing, not even with --dry-run.
    if (*days < kLegalMinimumDays)
        throw UsageError("refusing to prune inside the legal minimum of 12 months (Regulation (EU) No 165/2014, Art. 33): " + *text);
    auto db = Open(a);
    const bool dry = a.flags.contains("--dry-run");
    // With dry set, the list shows what would go, and the output wording changes to "would
    // remove".
    const auto removed = Prune(*db, *days, Now(), dry);
    if (a.flags.contains("--json")) {
        json j = json::array();
        for (const auto& d : removed) j.push_back({{"sha256", d.sha256}, {"kind", d.kind}, {"id", d.subject}, {"download_time", DateTimeText(d.downloadTime)}});
        Print({{"dry_run", dry}, {"removed", j}});
        return 0;
    }
    for (const auto& d : removed)
        std::printf("%s %s %-18s %s\n", dry ? "would remove" : "removed", d.kind.c_str(), d.subject.c_str(), DateTimeText(d.downloadTime).c_str());
    // The printed cutoff is the current time minus the retention in days, shown as a UTC date.
    std::printf("%s %zu download(s) older than %s\n", dry ? "Would remove" : "Removed", removed.size(), DateText(Now() - *days * kDaySeconds).c_str());
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
    static const std::map<std::string, int (*)(const std::vector<std::string>&)> kCommands = {
        {"import", Import},   {"due", DueCommand},       {"gaps", GapsCommand},     {"drivers", DriversCommand},
        {"vehicles", VehiclesCommand}, {"files", FilesCommand}, {"export", ExportCommand}, {"report", ReportCommand},
        {"prune", PruneCommand},
    };
    // An empty argument list or an unknown command gives the usage and status 2 without opening
    // any database.
    const auto command = args.empty() ? kCommands.end() : kCommands.find(args[0]);
    if (command == kCommands.end()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return command->second(args);
    } catch (const UsageError& e) {
        std::cerr << "corvane-archive " << args[0] << ": " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "corvane-archive " << args[0] << ": " << e.what() << "\n";
        return 2;
    }
}

}  // namespace corvane::archivetool
