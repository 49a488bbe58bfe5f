#pragma once
// What the archive answers: its drivers, vehicles and downloads, the due
// dates and the gaps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"

namespace corvane::archive {

struct DriverRow {
    std::string key, name;
    std::vector<std::string> cards, names;
    std::optional<std::int64_t> lastDownload;
};
std::vector<DriverRow> Drivers(Database& db);

struct VehicleRow {
    std::string vin;
    std::vector<std::string> registrations;  // oldest first
    std::vector<std::string> units;          // serial (part number)
    std::optional<std::int64_t> lastDownload;
};
std::vector<VehicleRow> Vehicles(Database& db);

struct DownloadRow {
    std::int64_t id = 0;
    std::string sha256, kind, subject, parts, source, verification;
    int generation = 1, exitClass = 0;
    std::int64_t size = 0, downloadTime = 0, importedAt = 0;
    std::optional<std::int64_t> coverBegin, coverEnd;
};
struct DownloadFilter {
    std::optional<std::string> driver;   // card number or driver key
    std::optional<std::string> vehicle;  // VIN or registration
    std::optional<std::int64_t> from, to;  // UTC times; a download is in when it covers any of it
};
// Throws DatabaseError when the driver or vehicle is unknown.
std::vector<DownloadRow> Downloads(Database& db, const DownloadFilter& filter);
// The stored bytes of a download.
Bytes Content(Database& db, const std::string& sha256);

struct Intervals {
    std::int64_t card = 28, vu = 90;  // days
};
enum class DueState { Overdue, DueSoon, Ok, Expired };
struct DueRow {
    std::string kind, subject, name;  // name: holder, or the latest registration
    std::int64_t lastDownload = 0, due = 0;
    DueState state = DueState::Ok;
};
// Every known card and vehicle, the most urgent first.
std::vector<DueRow> Due(Database& db, std::int64_t at, std::int64_t withinDays, const Intervals& intervals);
const char* DueStateText(DueState state);

struct GapRow {
    std::string kind, subject;
    std::int64_t from = 0, to = 0;  // days (UTC midnights), inclusive
    bool disagreement = false;      // else: covered by no download
};
std::vector<GapRow> Gaps(Database& db);

// The driver key of a card number or a driver key; nullopt when unknown.
std::optional<std::string> DriverKeyOf(Database& db, const std::string& cardOrKey);

}  // namespace corvane::archive
