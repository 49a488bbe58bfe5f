/*
 * Turns a retention text into days and deletes the downloads older than that, together with their
 * content and the identity rows no remaining download names, inside one transaction. Afterwards
 * RefreshStale rebuilds the summaries of every subject the removed downloads touched.
 */
#include "store/Prune.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "index/Analysis.h"
#include "store/Store.h"

namespace corvane::archive {

std::optional<std::int64_t> ParseRetention(const std::string& text) {
    if (text.size() < 2) return std::nullopt;
    std::int64_t n = 0;
    // The last character is the unit, and everything before it must parse completely as a number
    // from 1 to 100000; "+5d", "5" and "0w" all give nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size() - 1, n);
    if (error != std::errc() || end != text.data() + text.size() - 1 || n <= 0 || n > 100000) return std::nullopt;
    switch (text.back()) {
        case 'd': return n;
        case 'w': return n * 7;
        // Rounded up: "18m" is ceil(547.875), which is 548 days, and "2y" is ceil(730.5), which is
        // 731.
        case 'm': return static_cast<std::int64_t>(std::ceil(static_cast<double>(n) * 30.4375));
        case 'y': return static_cast<std::int64_t>(std::ceil(static_cast<double>(n) * 365.25));
    }
    return std::nullopt;
}

std::vector<DownloadRow> Prune(Database& db, std::int64_t days, std::int64_t now, bool dryRun) {
    if (days < kLegalMinimumDays)
        throw std::invalid_argument("downloads must be kept at least 12 months (Regulation (EU) No 165/2014, Art. 33): " +
                                    std::to_string(days) + " days is too short");
    const std::int64_t before = now - days * kDaySeconds;
    std::vector<DownloadRow> removed;
    DownloadFilter all;
    for (DownloadRow& d : Downloads(db, all))
        if (d.downloadTime < before) removed.push_back(std::move(d));
    if (dryRun || removed.empty()) return removed;
    Transaction transaction(db);
    for (const DownloadRow& d : removed) {
        // The subjects are read before the download row is deleted and queued in stale_subject, so
        // that RefreshStale rebuilds their totals and findings from the downloads that remain.
        for (const Row& r : db.Query("SELECT subject FROM download_subject WHERE download_id = $1", {d.id}))
            db.Exec("INSERT INTO stale_subject (subject) VALUES ($1) ON CONFLICT (subject) DO NOTHING", {r.Text(0)});
        db.Exec("DELETE FROM download WHERE id = $1", {d.id});
        db.Exec("DELETE FROM content WHERE sha256 = $1", {d.sha256});
    }
    // Who and what no remaining download names goes too.
    db.Exec("DELETE FROM card WHERE number NOT IN (SELECT subject FROM download)");
    db.Exec("DELETE FROM driver_name WHERE driver NOT IN (SELECT subject FROM download_subject)");
    db.Exec("DELETE FROM driver WHERE key NOT IN (SELECT subject FROM download_subject)");
    db.Exec("DELETE FROM vehicle_registration WHERE vin NOT IN (SELECT subject FROM download)");
    db.Exec("DELETE FROM vehicle_unit WHERE vin NOT IN (SELECT subject FROM download)");
    db.Exec("DELETE FROM vehicle WHERE vin NOT IN (SELECT subject FROM download)");
    transaction.Commit();
    // Runs after Commit, because RefreshStale opens its own transaction for each subject.
    RefreshStale(db);
    return removed;
}

}  // namespace corvane::archive
