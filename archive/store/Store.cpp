/*
 * Writes an imported download into the archive and keeps each subject's derived tables current. In
 * one transaction, StoreDownload adds the content, the download row, identity rows for cards,
 * drivers and vehicles, one timeline per subject, the incidents, and the days on which the
 * download disagrees with earlier ones, and it marks each subject stale. RefreshStale later
 * rebuilds the day totals and findings of every stale subject from all of its stored timelines, so
 * those tables lag behind a store until RefreshStale runs. Day digests are kept in a text column,
 * written by DigestText and read back by DigestsOf.
 */
#include "store/Store.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>

namespace corvane::archive {

namespace {

// Each item is a day number and 16 hex digits, and items are separated by spaces: day 19797 with
// digest 0xab gives "19797:00000000000000ab". The 40-byte buffer fits the longest item, which is
// 39 bytes including the space and the terminator.
std::string DigestText(const std::vector<DayDigest>& days) {
    std::string text;
    char buffer[40];
    for (const DayDigest& d : days) {
        const int n = std::snprintf(buffer, sizeof buffer, "%s%lld:%016llx", text.empty() ? "" : " ",
                                    static_cast<long long>(d.day / kDaySeconds), static_cast<unsigned long long>(d.digest));
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::map<std::int64_t, std::string> DigestsOf(const std::string& text) {
    std::map<std::int64_t, std::string> days;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view item(text.data() + at, end - at);
        const auto colon = item.find(':');
        std::int64_t day = 0;
        // Items without a colon or with an unreadable day are skipped; the digest stays as text
        // and is compared as text.
        if (colon != std::string_view::npos && std::from_chars(item.data(), item.data() + colon, day).ec == std::errc())
            days[day * kDaySeconds] = std::string(item.substr(colon + 1));
        at = end + 1;
    }
    return days;
}

// Rows at a time in one INSERT: far fewer round trips to a server.
constexpr std::size_t kBatch = 100;

// head: "INSERT INTO t (a, b) VALUES ", tail: "ON CONFLICT ..." or empty.
template <class Item, class Columns>
void InsertMany(Database& db, const std::string& head, int columns, const std::vector<Item>& items, Columns&& values,
                const std::string& tail = {}) {
    for (std::size_t from = 0; from < items.size(); from += kBatch) {
        // Parameters are numbered across the whole batch: two items of three columns give
        // ($1,$2,$3),($4,$5,$6), so values must append exactly columns parameters per item, in
        // column order. 250 items run as batches of 100, 100 and 50, and an empty list runs no
        // statement.
        const std::size_t n = std::min(kBatch, items.size() - from);
        std::string sql = head;
        Params params;
        for (std::size_t i = 0; i < n; ++i) {
            sql += i ? ",(" : "(";
            for (int c = 0; c < columns; ++c) {
                sql += c ? ",$" : "$";
                sql += std::to_string(i * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c) + 1);
            }
            sql += ")";
            values(items[from + i], params);
        }
        db.Exec(sql + tail, params);
    }
}

// Days on which this download and an earlier one of the same card or vehicle differ.
void RecordDisagreements(Database& db, std::int64_t id, const FileFacts& f) {
    if (!f.coverBegin) return;
    // Sent through the stored text form, so both sides of the comparison are strings written the
    // same way.
    const auto mine = DigestsOf(DigestText(f.days));
    for (const Row& other : db.Query("SELECT id, day_digests FROM download WHERE subject = $1 AND id <> $2 AND cover_end >= $3 "
                                     "AND cover_begin <= $4",
                                     {f.subject, id, *f.coverBegin, *f.coverEnd})) {
        for (const auto& [day, digest] : DigestsOf(other.Text(1))) {
            const auto it = mine.find(day);
            // Only days present in both downloads with different digests count; the conflict
            // clause keeps a repeated pair from being stored twice.
            if (it == mine.end() || it->second == digest) continue;
            db.Exec("INSERT INTO disagreement (download_id, other_id, subject, day) VALUES ($1, $2, $3, $4) "
                    "ON CONFLICT DO NOTHING",
                    {id, other.Int(0), f.subject, day});
        }
    }
}

void StoreIdentity(Database& db, const FileFacts& f) {
    if (f.card) {
        const CardFacts& c = *f.card;
        // A known card keeps its type and nation, while driver, holder and expiry take the values
        // of the file stored most recently; an empty driver key is stored as NULL.
        db.Exec("INSERT INTO card (number, driver, type, nation, holder, expiry) VALUES ($1, $2, $3, $4, $5, $6) "
                "ON CONFLICT (number) DO UPDATE SET driver = excluded.driver, holder = excluded.holder, expiry = excluded.expiry",
                {c.number, c.driverKey.empty() ? Param(nullptr) : Param(c.driverKey), c.type, std::int64_t{c.nation}, c.holder,
                 c.expiry ? Param(*c.expiry) : Param(nullptr)});
    }
    for (const SubjectPart& part : f.timelines.parts) {
        // Only driver parts that carry a name create drivers, and card slot parts are skipped. The
        // first name stored remains the driver's name, while driver_name collects every name seen.
        if (part.slot || part.name.empty()) continue;
        db.Exec("INSERT INTO driver (key, name) VALUES ($1, $2) ON CONFLICT (key) DO NOTHING", {part.key, part.name});
        db.Exec("INSERT INTO driver_name (driver, name) VALUES ($1, $2) ON CONFLICT DO NOTHING", {part.key, part.name});
    }
    if (f.vehicle) {
        const VehicleFacts& v = *f.vehicle;
        db.Exec("INSERT INTO vehicle (vin) VALUES ($1) ON CONFLICT (vin) DO NOTHING", {v.vin});
        if (!v.registration.empty())
            db.Exec("INSERT INTO vehicle_registration (vin, registration, first_seen, last_seen) VALUES ($1, $2, $3, $3) "
                    "ON CONFLICT (vin, registration) DO UPDATE SET "
                    "first_seen = CASE WHEN excluded.first_seen < vehicle_registration.first_seen THEN excluded.first_seen ELSE vehicle_registration.first_seen END, "
                    "last_seen = CASE WHEN excluded.last_seen > vehicle_registration.last_seen THEN excluded.last_seen ELSE vehicle_registration.last_seen END",
                    {v.vin, v.registration, f.downloadTime});
        if (!v.unitSerial.empty())
            db.Exec("INSERT INTO vehicle_unit (serial, part_number, generation, vin, last_seen) VALUES ($1, $2, $3, $4, $5) "
                    "ON CONFLICT (serial) DO UPDATE SET vin = excluded.vin, last_seen = excluded.last_seen "
                    "WHERE excluded.last_seen >= vehicle_unit.last_seen",
                    {v.unitSerial, v.unitPartNumber, std::int64_t{f.generation}, v.vin, f.downloadTime});
    }
}

// A VU card slot is named by the vehicle, not by whatever registration the analysis saw.
std::string SubjectKey(const FileFacts& f, const SubjectPart& part) {
    if (!part.slot) return part.key;
    // Example: in a download of VIN X, a slot part key ending in ":2" becomes "vu:X:2". A key with
    // no colon is used whole, because npos plus one wraps to 0.
    return "vu:" + f.subject + ":" + part.key.substr(part.key.rfind(':') + 1);
}

}  // namespace

std::string SourceOf(const std::string& path) {
    char host[256] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte as the terminator even when
    // the name is cut off.
    gethostname(host, sizeof host - 1);
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    // When the path cannot be made absolute, the text as given is kept.
    return std::string(host) + ":" + (error ? path : absolute.string());
}

StoreResult StoreDownload(Database& db, const FileFacts& f, const std::string& source, std::int64_t now) {
    Transaction transaction(db);
    db.Exec("INSERT INTO content (sha256, data) VALUES ($1, $2) ON CONFLICT (sha256) DO NOTHING", {f.sha256, Blob{f.data}});
    const auto inserted = db.Query(
        "INSERT INTO download (sha256, size, kind, generation, subject, download_time, cover_begin, cover_end, day_digests, "
        "parts, verification, exit_class, source, imported_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) "
        "ON CONFLICT (sha256) DO NOTHING RETURNING id",
        {f.sha256, static_cast<std::int64_t>(f.data.size()), f.kind, std::int64_t{f.generation}, f.subject, f.downloadTime,
         f.coverBegin ? Param(*f.coverBegin) : Param(nullptr), f.coverEnd ? Param(*f.coverEnd) : Param(nullptr),
         DigestText(f.days), f.parts, f.verification, std::int64_t{f.exitClass}, source, now});
    // No returned row means a download with this sha256 is already stored, and nothing more is
    // written.
    if (inserted.empty()) {
        transaction.Commit();
        return StoreResult::Duplicate;
    }
    const std::int64_t id = inserted[0].Int(0);
    StoreIdentity(db, f);
    // A few statements per file, whatever it holds: each is a round trip to a server.
    std::vector<std::pair<std::string, const SubjectPart*>> subjects;
    std::vector<std::pair<std::string, const Incident*>> incidents;
    for (const SubjectPart& part : f.timelines.parts) {
        subjects.emplace_back(SubjectKey(f, part), &part);
        // subjects.back() is the entry just added, so each incident carries its subject's key. The
        // pointers refer into f and are used only within this call.
        for (const Incident& i : part.incidents) incidents.emplace_back(subjects.back().first, &i);
    }
    InsertMany(db, "INSERT INTO download_subject (download_id, subject, timeline) VALUES ", 3, subjects,
               [&](const auto& s, Params& p) { p.insert(p.end(), {id, s.first, Blob{s.second->timeline}}); }, " ON CONFLICT DO NOTHING");
    // Marking subjects stale leaves the day totals and findings to RefreshStale; this call does
    // not rebuild them.
    InsertMany(db, "INSERT INTO stale_subject (subject) VALUES ", 1, subjects,
               [&](const auto& s, Params& p) { p.push_back(s.first); }, " ON CONFLICT (subject) DO NOTHING");
    InsertMany(db, "INSERT INTO incident (download_id, subject, type, fault, begin_time, end_time, vehicle) VALUES ", 7, incidents,
               [&](const auto& x, Params& p) {
                   const Incident& i = *x.second;
                   p.insert(p.end(), {id, x.first, std::int64_t{i.type}, std::int64_t{i.fault}, i.begin, i.end, i.vehicle});
               });
    // Runs after the download row exists, so that its id can be recorded against the earlier
    // downloads.
    RecordDisagreements(db, id, f);
    transaction.Commit();
    return StoreResult::Added;
}

namespace {

void Rebuild(Database& db, const std::string& subject) {
    std::vector<Bytes> timelines;
    // The timelines of every stored download of the subject, so the summary reflects everything
    // that remains.
    for (const Row& r : db.Query("SELECT timeline FROM download_subject WHERE subject = $1", {subject})) timelines.push_back(r.Blob(0));
    const SubjectSummary summary = Summarise(timelines);
    db.Exec("DELETE FROM day_total WHERE subject = $1", {subject});
    db.Exec("DELETE FROM finding WHERE subject = $1", {subject});
    // When no timelines are left, as after a prune, the subject's totals and findings are only
    // deleted.
    if (timelines.empty()) return;
    InsertMany(db, "INSERT INTO day_total (subject, day, rest, availability, work, driving, unknown, distance) VALUES ", 8,
               summary.days, [&](const DayTotal& d, Params& p) {
                   p.insert(p.end(), {subject, d.day, d.rest, d.availability, d.work, d.driving, d.unknown, d.distance});
               });
    InsertMany(db, "INSERT INTO finding (subject, rule, begin_time, end_time, measured, limit_value, seriousness) VALUES ", 7,
               summary.findings, [&](const FindingRow& f, Params& p) {
                   p.insert(p.end(), {subject, f.rule, f.begin, f.end, f.measured, f.limit, f.seriousness});
               });
}

}  // namespace

std::size_t RefreshStale(Database& db) {
    std::size_t rebuilt = 0;
    // Each subject gets its own transaction, so a rebuilt subject stays committed even if a later
    // one fails.
    for (const Row& r : db.Query("SELECT subject FROM stale_subject ORDER BY subject")) {
        const std::string subject = r.Text(0);
        Transaction transaction(db);
        // The lock serialises rebuilds of this subject, and deleting its stale row while holding
        // the lock claims the work.
        db.LockSubject(subject);
        // Another program may have rebuilt it meanwhile.
        if (db.Query("DELETE FROM stale_subject WHERE subject = $1 RETURNING subject", {subject}).empty()) {
            transaction.Commit();
            continue;
        }
        Rebuild(db, subject);
        transaction.Commit();
        ++rebuilt;
    }
    return rebuilt;
}

}  // namespace corvane::archive
