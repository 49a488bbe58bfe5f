/*
 * Read-only queries behind the archive's listings: drivers with their cards and names, vehicles
 * with their registrations and units, filtered downloads, due dates and coverage gaps. Each runs
 * SQL and assembles rows in C++, using ordered maps keyed by driver key or VIN to merge several
 * queries into one row per subject. A driver or vehicle filter may use either form of identifier;
 * it is resolved to a driver key or VIN first and fails with DatabaseError when nothing matches.
 */
#include "store/Queries.h"

#include <algorithm>
#include <map>

#include "index/Analysis.h"

namespace corvane::archive {

namespace {

std::optional<std::int64_t> OptionalInt(const Row& r, std::size_t i) {
    return r.Null(i) ? std::nullopt : std::optional<std::int64_t>(r.Int(i));
}

std::optional<std::string> VinOf(Database& db, const std::string& vinOrRegistration) {
    // Matches a VIN directly or any registration it has ever carried; when several rows match, the
    // first one returned is used.
    const auto rows = db.Query("SELECT vin FROM vehicle WHERE vin = $1 UNION SELECT vin FROM vehicle_registration WHERE registration = $1",
                               {vinOrRegistration});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

}  // namespace

std::optional<std::string> DriverKeyOf(Database& db, const std::string& cardOrKey) {
    // A card number resolves through the card's driver and a driver key resolves to itself; a card
    // with no driver resolves to nothing.
    const auto rows = db.Query("SELECT driver FROM card WHERE number = $1 AND driver IS NOT NULL UNION SELECT key FROM driver WHERE key = $1",
                               {cardOrKey});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

std::vector<DriverRow> Drivers(Database& db) {
    std::map<std::string, DriverRow> drivers;
    // The map gives one row per driver key; names and cards whose key is not in driver are
    // ignored.
    for (const Row& r : db.Query("SELECT key, name FROM driver")) drivers[r.Text(0)] = {r.Text(0), r.Text(1), {}, {}, {}};
    for (const Row& r : db.Query("SELECT driver, name FROM driver_name ORDER BY name"))
        if (auto it = drivers.find(r.Text(0)); it != drivers.end()) it->second.names.push_back(r.Text(1));
    for (const Row& r : db.Query("SELECT c.driver, c.number, MAX(d.download_time) FROM card c LEFT JOIN download d ON d.subject = c.number "
                                 "WHERE c.driver IS NOT NULL GROUP BY c.driver, c.number ORDER BY c.number"))
        if (auto it = drivers.find(r.Text(0)); it != drivers.end()) {
            it->second.cards.push_back(r.Text(1));
            // LEFT JOIN keeps cards that were never downloaded, and their NULL time leaves
            // lastDownload alone; otherwise lastDownload becomes the newest time across all of the
            // driver's cards.
            if (const auto last = OptionalInt(r, 2)) it->second.lastDownload = std::max(it->second.lastDownload.value_or(*last), *last);
        }
    std::vector<DriverRow> rows;
    for (auto& [key, row] : drivers) rows.push_back(std::move(row));
    std::sort(rows.begin(), rows.end(), [](const DriverRow& a, const DriverRow& b) { return std::tie(a.name, a.key) < std::tie(b.name, b.key); });
    return rows;
}

std::vector<VehicleRow> Vehicles(Database& db) {
    std::map<std::string, VehicleRow> vehicles;
    for (const Row& r : db.Query("SELECT v.vin, MAX(d.download_time) FROM vehicle v LEFT JOIN download d ON d.subject = v.vin GROUP BY v.vin"))
        vehicles[r.Text(0)] = {r.Text(0), {}, {}, OptionalInt(r, 1)};
    for (const Row& r : db.Query("SELECT vin, registration FROM vehicle_registration ORDER BY first_seen"))
        if (auto it = vehicles.find(r.Text(0)); it != vehicles.end()) it->second.registrations.push_back(r.Text(1));
    for (const Row& r : db.Query("SELECT vin, serial, part_number FROM vehicle_unit ORDER BY last_seen"))
        if (auto it = vehicles.find(r.Text(0)); it != vehicles.end()) it->second.units.push_back(r.Text(1) + " (" + r.Text(2) + ")");
    std::vector<VehicleRow> rows;
    for (auto& [vin, row] : vehicles) rows.push_back(std::move(row));
    return rows;
}

std::vector<DownloadRow> Downloads(Database& db, const DownloadFilter& filter) {
    // $1 and $2 select a driver's downloads, by subject or through a download_subject row, $3
    // selects a vehicle, and $4 and $5 set the time window; an empty text parameter turns its
    // clause off. A download falls in the window when its coverage runs past from (the last
    // covered midnight plus one day) and starts no later than to, and a download without coverage
    // uses download_time as its start.
    std::string sql =
        "SELECT id, sha256, kind, subject, parts, source, verification, generation, exit_class, size, download_time, imported_at, "
        "cover_begin, cover_end FROM download d WHERE ($1 = '' OR d.subject = $1 OR d.id IN "
        "(SELECT download_id FROM download_subject WHERE subject = $2)) AND ($3 = '' OR d.subject = $3) "
        "AND (cover_end IS NULL OR cover_end + 86400 > $4) AND (COALESCE(cover_begin, download_time) <= $5) "
        "ORDER BY d.download_time, d.id";
    std::string card, driverKey, vin;
    if (filter.driver) {
        const auto key = DriverKeyOf(db, *filter.driver);
        if (!key) throw DatabaseError("no driver or card " + *filter.driver + " in the archive");
        driverKey = *key;
        card = "-";  // the driver's downloads are found through the driver key
    }
    if (filter.vehicle) {
        const auto found = VinOf(db, *filter.vehicle);
        if (!found) throw DatabaseError("no vehicle " + *filter.vehicle + " in the archive");
        vin = *found;
    }
    std::vector<DownloadRow> rows;
    // Open ends default to half the int64 range, so adding 86400 in SQL cannot overflow. Example:
    // a from at noon on day D keeps a download whose cover_end is D's midnight, because D plus
    // 86400 is later than noon.
    for (const Row& r : db.Query(sql, {card, driverKey, vin, filter.from.value_or(INT64_MIN / 2), filter.to.value_or(INT64_MAX / 2)})) {
        DownloadRow d;
        d.id = r.Int(0);
        d.sha256 = r.Text(1);
        d.kind = r.Text(2);
        d.subject = r.Text(3);
        d.parts = r.Text(4);
        d.source = r.Text(5);
        d.verification = r.Text(6);
        d.generation = static_cast<int>(r.Int(7));
        d.exitClass = static_cast<int>(r.Int(8));
        d.size = r.Int(9);
        d.downloadTime = r.Int(10);
        d.importedAt = r.Int(11);
        d.coverBegin = OptionalInt(r, 12);
        d.coverEnd = OptionalInt(r, 13);
        rows.push_back(std::move(d));
    }
    return rows;
}

Bytes Content(Database& db, const std::string& sha256) {
    const auto rows = db.Query("SELECT data FROM content WHERE sha256 = $1", {sha256});
    if (rows.empty()) throw DatabaseError("the archive lacks the content of " + sha256);
    return rows[0].Blob(0);
}

const char* DueStateText(DueState state) {
    switch (state) {
        case DueState::Overdue: return "overdue";
        case DueState::DueSoon: return "due soon";
        case DueState::Ok: return "ok";
        case DueState::Expired: return "expired";
    }
    return "";
}

std::vector<DueRow> Due(Database& db, std::int64_t at, std::int64_t withinDays, const Intervals& intervals) {
    std::vector<DueRow> rows;
    // One row per card or vehicle. Cards with a type other than driver or workshop are left out,
    // while cards with no known type are kept.
    for (const Row& r : db.Query(
             "SELECT d.kind, d.subject, MAX(d.download_time), MAX(c.holder), MAX(c.expiry), "
             "(SELECT registration FROM vehicle_registration r WHERE r.vin = d.subject ORDER BY last_seen DESC LIMIT 1) "
             "FROM download d LEFT JOIN card c ON d.kind = 'card' AND c.number = d.subject "
             "WHERE d.kind = 'vu' OR c.type IS NULL OR c.type IN ('driver', 'workshop') GROUP BY d.kind, d.subject")) {
        DueRow row;
        row.kind = r.Text(0);
        row.subject = r.Text(1);
        row.lastDownload = r.Int(2);
        row.name = row.kind == "card" ? r.Text(3) : r.Text(5);
        // Example: a card last downloaded at T with a card interval of 28 is due at T plus 28
        // days. Checked at T plus 25 days with withinDays 7 it is DueSoon, at T plus 30 days it is
        // Overdue, and earlier it stays Ok.
        row.due = row.lastDownload + (row.kind == "card" ? intervals.card : intervals.vu) * kDaySeconds;
        const auto expiry = OptionalInt(r, 4);
        if (expiry && *expiry < at && *expiry <= row.lastDownload)
            row.state = DueState::Expired;  // downloaded after it ran out: nothing more to fetch
        else if (row.due < at)
            row.state = DueState::Overdue;
        else if (row.due <= at + withinDays * kDaySeconds)
            row.state = DueState::DueSoon;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const DueRow& a, const DueRow& b) {
        // DueState's declaration order puts Overdue first and Expired last, with the earliest due
        // date first within each state.
        return std::tie(a.state, a.due, a.kind, a.subject) < std::tie(b.state, b.due, b.kind, b.subject);
    });
    return rows;
}

std::vector<GapRow> Gaps(Database& db) {
    std::vector<GapRow> gaps;
    std::string kind, subject;
    std::optional<std::int64_t> coveredTo;  // last day covered so far
    for (const Row& r : db.Query("SELECT kind, subject, cover_begin, cover_end FROM download WHERE cover_begin IS NOT NULL "
                                 "ORDER BY kind, subject, cover_begin")) {
        // Rows arrive grouped by subject and ordered by cover_begin, so a new subject starts its
        // coverage again.
        if (r.Text(0) != kind || r.Text(1) != subject) {
            kind = r.Text(0);
            subject = r.Text(1);
            coveredTo.reset();
        }
        const std::int64_t begin = r.Int(2), end = r.Int(3);
        // Example: coverage up to day 10 followed by a download starting on day 13 gives a gap
        // from day 11 to day 12; a download starting on day 11 adjoins and gives none.
        if (coveredTo && begin > *coveredTo + kDaySeconds) gaps.push_back({kind, subject, *coveredTo + kDaySeconds, begin - kDaySeconds, false});
        // The maximum is kept, so a long earlier download still covers a shorter later one that
        // lies inside it.
        coveredTo = std::max(coveredTo.value_or(end), end);
    }
    // Runs of consecutive days on which downloads differ.
    for (const Row& r : db.Query("SELECT DISTINCT d.kind, x.subject, x.day FROM disagreement x JOIN download d ON d.id = x.download_id "
                                 "ORDER BY d.kind, x.subject, x.day")) {
        const std::int64_t day = r.Int(2);
        // Days arrive sorted, so a day one past the end of the last disagreement run for the same
        // subject extends that run: days 4, 5 and 7 give the runs 4 to 5 and 7 to 7.
        if (!gaps.empty() && gaps.back().disagreement && gaps.back().subject == r.Text(1) && gaps.back().to + kDaySeconds == day)
            gaps.back().to = day;
        else
            gaps.push_back({r.Text(0), r.Text(1), day, day, true});
    }
    // A stable sort, so a coverage gap and a disagreement that start on the same day keep their
    // order, with the coverage gap first.
    std::stable_sort(gaps.begin(), gaps.end(), [](const GapRow& a, const GapRow& b) {
        return std::tie(a.kind, a.subject, a.from) < std::tie(b.kind, b.subject, b.from);
    });
    return gaps;
}

}  // namespace corvane::archive
