/*
 * Bridges the archive and the analysis code. ReadTimelines reads a decoded download into one part
 * per subject, each with an encoded timeline, plus per-UTC-day digests of what was recorded.
 * Summarise decodes one subject's stored timelines, merges them and produces day totals and, for
 * drivers, rule findings. WriteDriverReport reads stored files again and renders one driver's
 * report in the chosen format and zone.
 */
#include "index/Analysis.h"

#include <algorithm>
#include <stdexcept>


#include "index/TimelineCodec.h"
#include "input/CardInput.h"
#include "input/FileInput.h"
#include "input/VuG2Input.h"
#include "input/VuInput.h"
#include "report/Report.h"
#include "report/Texts.h"
#include "report/Writers.h"
#include "rules/Checks.h"
#include "summary/DaySummary.h"


namespace corvane::archive {

namespace an = corvane::analysis;

namespace {

// FNV-1a, 64 bits: cheap and stable across builds and machines.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
};

// Floors to the UTC midnight at or before t, negative times included: 90000 gives 86400, and -1
// gives -86400 because the remainder is moved into [0, 86400).
std::int64_t DayOf(std::int64_t t) { return t - ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; }

// Per day, a digest of the recorded periods of the drivers' or the slots' timelines.
std::vector<DayDigest> DayDigests(const std::vector<an::DriverTimeline>& all, bool slots) {
    // Holds only the timelines of the requested kind that have a non-empty extent; days are
    // digested over these.
    std::vector<const an::DriverTimeline*> timelines;
    // last < first marks that no timeline has been seen yet. After the first one, last >= first,
    // because its end lies after its begin.
    std::int64_t first = 0, last = -1;
    for (const an::DriverTimeline& t : all)
        if (t.cardSlot == slots && t.End() > t.Begin()) {
            timelines.push_back(&t);
            first = last < first ? DayOf(t.Begin()) : std::min(first, DayOf(t.Begin()));
            last = std::max(last, DayOf(t.End() - 1));
        }
    std::vector<DayDigest> digests;
    // One cursor per timeline. It only moves forward, so each period is skipped at most once
    // across all days.
    std::vector<std::size_t> next(timelines.size(), 0);  // periods are sorted: each day starts where the last ended
    // Walks every day from the earliest to the latest touched day. A day with no recorded period
    // still gets a digest, built from the timeline indices alone.
    for (std::int64_t day = first; day <= last && !timelines.empty(); day += kDaySeconds) {
        Fnv fnv;
        for (std::size_t t = 0; t < timelines.size(); ++t) {
            // The timeline's index is mixed in, so the same periods under another timeline, or in
            // another order, give a different digest.
            fnv.Add(static_cast<std::int64_t>(t));
            const auto& periods = timelines[t]->periods;
            while (next[t] < periods.size() && periods[next[t]].end <= day) ++next[t];
            for (std::size_t i = next[t]; i < periods.size() && periods[i].begin < day + kDaySeconds; ++i) {
                const an::Period& p = periods[i];
                // Only what was recorded: a file's edges are Unknown or absent alike.
                if (p.activity == an::Activity::Unknown) continue;
                // Each period is clipped to the day, so one spanning two days adds only its share
                // to each day's digest.
                fnv.Add(std::max(p.begin, day));
                fnv.Add(std::min(p.end, day + kDaySeconds));
                // The crew and manual flags are folded into one value with the activity, so
                // changing either one changes the digest.
                fnv.Add(static_cast<std::int64_t>(p.activity) | (p.crew ? 16 : 0) | (p.manual ? 32 : 0));
            }
        }
        digests.push_back({day, fnv.h});
    }
    return digests;
}

}  // namespace

// Reads the card, the Gen1 VU and the Gen2 VU into one set, each only if it is non-null, then
// builds both digest lists and one SubjectPart per finished timeline.
DownloadTimelines ReadTimelines(const VYTachoData::Card* card, const VYTachoData::Vu* vu, const VYTachoData::Gen2::VuDownload* vu2,
                                const std::string& source) {
    an::TimelineSet set;
    if (card) an::ReadCard(*card, source, set);
    if (vu) an::ReadVu(*vu, source, set);
    if (vu2) an::ReadVuG2(*vu2, source, set);
    DownloadTimelines result;
    const std::vector<an::DriverTimeline> timelines = set.Finish();
    result.driverDays = DayDigests(timelines, false);
    result.slotDays = DayDigests(timelines, true);
    for (const an::DriverTimeline& t : timelines) {
        SubjectPart part{t.id, t.name, t.cardNumber, t.cardSlot, t.Begin(), t.End(), {}, {}, EncodeTimeline(t)};
        // Keeps each registration once, in the order it first appears.
        for (const auto& v : t.vehicles)
            if (std::find(part.registrations.begin(), part.registrations.end(), v.registration) == part.registrations.end())
                part.registrations.push_back(v.registration);
        // Each incident is tagged with its timeline's id as the subject.
        for (const auto& i : t.incidents) part.incidents.push_back({t.id, i.type, i.fault, i.begin, i.end, i.vehicle});
        result.parts.push_back(std::move(part));
    }
    return result;
}

// card selects driverDays, otherwise slotDays. Both bounds are inclusive.
std::vector<DayDigest> DownloadTimelines::Digests(bool card, std::int64_t firstDay, std::int64_t lastDay) const {
    std::vector<DayDigest> digests;
    for (const DayDigest& d : card ? driverDays : slotDays)
        if (d.day >= firstDay && d.day <= lastDay) digests.push_back(d);
    return digests;
}

SubjectSummary Summarise(const std::vector<Bytes>& timelines) {
    an::DriverTimeline merged;
    for (const Bytes& encoded : timelines) {
        an::DriverTimeline t = DecodeTimeline(encoded);
        // The identity comes from the first decoded timeline that has an id; later timelines only
        // add their records.
        if (merged.id.empty()) merged.id = t.id, merged.name = t.name, merged.cardNumber = t.cardNumber, merged.cardSlot = t.cardSlot;
        auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
        append(merged.periods, t.periods);
        append(merged.places, t.places);
        append(merged.conditions, t.conditions);
        append(merged.incidents, t.incidents);
        append(merged.vehicles, t.vehicles);
        append(merged.distances, t.distances);
    }
    // The lists are simply concatenated in input order, so merging is left to an::Normalise.
    an::Normalise(merged);
    SubjectSummary summary;
    // Days are summed over UTC midnights, matching the day keys of DayDigest.
    static const an::LocalZone utc("UTC");
    for (const an::DaySummary& d : an::SummariseDays(merged, utc))
        summary.days.push_back({d.utcBegin, d.Of(an::Activity::Rest), d.Of(an::Activity::Availability), d.Of(an::Activity::Work),
                                d.Of(an::Activity::Driving), d.Of(an::Activity::Unknown), d.distance});
    // Drivers' hours are checked only for driver timelines, never for card slots.
    if (!merged.cardSlot)
        for (const an::Finding& f : an::CheckDriversHours(merged).findings)
            summary.findings.push_back({std::string(an::RuleArticle(f.rule)), f.begin, f.end, f.measured, f.limit,
                                        std::string(an::SeriousnessCode(f.seriousness))});
    return summary;
}

// Only these four lower-case names are accepted; any other spelling gives nullopt.
std::optional<ReportFormat> ReportFormatOf(const std::string& name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "csv") return ReportFormat::Csv;
    if (name == "json") return ReportFormat::Json;
    if (name == "html") return ReportFormat::Html;
    return std::nullopt;
}

std::optional<std::int64_t> ParseReportDate(const std::string& text) { return an::ParseDate(text); }

bool WriteDriverReport(const std::vector<ReportFile>& files, const std::string& driverKey, std::optional<std::int64_t> from,
                       std::optional<std::int64_t> to, ReportFormat format, const std::string& zone, std::ostream& out) {
    an::TimelineSet set;
    for (const ReportFile& file : files) {
        try {
            an::ReadDownload(file.data, file.source, set);
        } catch (const an::InputError&) {
            // Stored files were read once at import; one that no longer reads is left out of the report.
        }
    }
    std::vector<an::DriverTimeline> timelines;
    // Only timelines whose id equals driverKey are kept. All other subjects read from the same
    // files are dropped.
    for (an::DriverTimeline& t : set.Finish())
        if (t.id == driverKey) timelines.push_back(std::move(t));
    if (timelines.empty()) return false;
    const an::LocalZone local(zone);
    an::ReportOptions options;
    options.from = from;
    options.to = to;
    const an::Report report = an::BuildReport(std::move(timelines), local, options);
    // Indexed by the archive's ReportFormat value, so this array must list the formats in the same
    // order as that enum.
    static constexpr an::ReportFormat kFormats[] = {an::ReportFormat::Text, an::ReportFormat::Csv, an::ReportFormat::Json,
                                                    an::ReportFormat::Html};
    an::WriteReport(kFormats[static_cast<int>(format)], report, local, out);
    return true;
}

}  // namespace corvane::archive
