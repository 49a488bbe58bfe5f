#pragma once
// The archive's one door into analysis/: reading a download into the
// timelines of the drivers and VU card slots it speaks of, keeping those
// timelines (TimelineCodec), merging a subject's timelines from many downloads by
// the analysis' own rules, and writing a driver's report. Nothing else in
// the archive includes analysis headers, so that rule changes there stay
// behind this file.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "values/Bytes.h"

namespace VYTachoData {
class Card;
class Vu;
namespace Gen2 {
class VuDownload;
}
}  // namespace VYTachoData

namespace corvane::archive {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

inline constexpr std::int64_t kDaySeconds = 86400;

struct Incident {
    std::string subject;
    int type = 0;
    bool fault = false;
    std::int64_t begin = 0, end = 0;
    std::string vehicle;
};

// One subject of a download: a driver (key = nation and card number
// without indices) or a VU card slot.
struct SubjectPart {
    std::string key, name, cardNumber;
    bool slot = false;
    std::int64_t begin = 0, end = 0;         // extent of its timeline
    std::vector<std::string> registrations;  // vehicles it names
    std::vector<Incident> incidents;
    Bytes timeline;                          // the timeline, encoded (TimelineCodec)
};

struct DayDigest {
    std::int64_t day;
    std::uint64_t digest;
};

struct DownloadTimelines {
    std::vector<SubjectPart> parts;
    // Per UTC day the parts touch, a digest of what was recorded: of the
    // drivers' parts (a card) and of the card slots' (a VU).
    std::vector<DayDigest> driverDays, slotDays;
    // Those of [firstDay, lastDay] (UTC midnights).
    std::vector<DayDigest> Digests(bool card, std::int64_t firstDay, std::int64_t lastDay) const;
};

// The timelines of a decoded download (any of the three may be null).
DownloadTimelines ReadTimelines(const VYTachoData::Card* card, const VYTachoData::Vu* vu, const VYTachoData::Gen2::VuDownload* vu2,
                                const std::string& source);

struct DayTotal {
    std::int64_t day = 0;
    std::int64_t rest = 0, availability = 0, work = 0, driving = 0, unknown = 0, distance = 0;
};
struct FindingRow {
    std::string rule;  // "Art. 6(1)"
    std::int64_t begin = 0, end = 0, measured = 0, limit = 0;
    std::string seriousness;
};
struct SubjectSummary {
    std::vector<DayTotal> days;  // UTC days
    std::vector<FindingRow> findings;  // drivers only
};

// Merges the stored timelines of one subject (any order) and summarises them.
SubjectSummary Summarise(const std::vector<Bytes>& timelines);

enum class ReportFormat { Text, Csv, Json, Html };
std::optional<ReportFormat> ReportFormatOf(const std::string& name);
// Date "YYYY-MM-DD" as local midnight on the report's scale.
std::optional<std::int64_t> ParseReportDate(const std::string& text);

struct ReportFile {
    Bytes data;
    std::string source;
};
// The report of one driver over everything given, merged. False when none
// of the files speaks of the driver.
bool WriteDriverReport(const std::vector<ReportFile>& files, const std::string& driverKey, std::optional<std::int64_t> from,
                       std::optional<std::int64_t> to, ReportFormat format, const std::string& zone, std::ostream& out);

}  // namespace corvane::archive
