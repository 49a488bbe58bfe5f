// Text and CSV: one line per day.
#include <algorithm>
#include <iomanip>

#include "report/Texts.h"
#include "report/Writers.h"

namespace corvane::analysis {
namespace {

// Puts the separator only between items, so {"A","B","C"} joined with ", " gives "A, B, C", and an
// empty list gives "".
std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
    return out;
}

// Counts drivers'-hours findings that overlap the day's UTC span, adding each bool comparison as 0
// or 1. The bounds are strict, so a finding ending exactly at the day's start is not counted.
// Working-time findings are never counted.
std::size_t FindingsOn(const DriverReport& d, const DaySummary& day) {
    std::size_t n = 0;
    for (const Finding& f : d.checks.findings) n += f.begin < day.utcEnd && f.end > day.utcBegin;
    return n;
}

// Text containing a comma, quote or newline is quoted with its inner quotes doubled, so a"b,c
// becomes "a""b,c"; any other text passes through unchanged.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Column order for text and CSV; labels are looked up by the enum's value, so this order can
// differ from the enum's.
constexpr Activity kShown[] = {Activity::Driving, Activity::Work, Activity::Availability, Activity::Rest, Activity::Unknown};

}  // namespace

// Writes, in order, the company header, any invalid-file warning, the file list, and the vehicle
// overview when any timeline is a card slot. It then writes each driver's day lines, data
// integrity and checks, and ends with the legend and signature lines.
void WriteText(const Report& report, const LocalZone& zone, std::ostream& out) {
    const Texts& tx = TextsFor(report.language);
    if (!report.companyName.empty()) out << report.companyName << "\n";
    if (!report.companyAddress.empty()) out << report.companyAddress << "\n";
    if (!report.companyName.empty() || !report.companyAddress.empty()) out << "\n";
    if (const std::string warning = InvalidFilesWarning(report.files, tx); !warning.empty()) out << warning << "\n\n";
    if (!report.files.empty()) {
        out << tx.files << ":\n";
        for (const FileCheck& f : report.files) out << "  " << FileCheckText(f, tx) << "\n";
        out << "\n";
    }
    // A VU download's vehicles and the drivers it names come first.
    if (std::any_of(report.drivers.begin(), report.drivers.end(), [](const DriverReport& d) { return d.timeline.cardSlot; })) {
        out << tx.vehicleOverview << ":\n";
        for (const DriverReport& d : report.drivers)
            if (d.timeline.cardSlot)
                out << "  " << d.timeline.name << "  " << DateText(d.days.front().date) << " - " << DateText(d.days.back().date) << "  "
                    << Joined(d.timeline.sources, ", ") << "\n";
        out << tx.driversList << ":\n";
        for (const DriverReport& d : report.drivers)
            if (!d.timeline.cardSlot)
                out << "  " << d.timeline.name << " (" << d.timeline.cardNumber << ")  " << DateText(d.days.front().date) << " - "
                    << DateText(d.days.back().date) << "  " << tx.findings << " " << d.checks.findings.size() << "\n";
        out << "\n";
    }
    for (const DriverReport& d : report.drivers) {
        if (d.timeline.cardSlot)
            out << d.timeline.name << ": " << tx.slot;
        else
            out << tx.driver << ": " << d.timeline.name << " (" << tx.card << " " << d.timeline.cardNumber << ")";
        out << "  " << tx.zone << ": " << report.zone << "\n";
        for (const DaySummary& day : d.days) {
            out << DateText(day.date);
            // setw(5) right-aligns each duration so the day lines line up as columns.
            for (Activity a : kShown) out << "  " << tx.activity[static_cast<int>(a)] << " " << std::setw(5) << DurationText(day.Of(a));
            out << "  " << std::setw(5) << day.distance << " km";
            if (day.crew) out << "  " << tx.crew;
            if (!day.vehicles.empty()) out << "  " << Joined(day.vehicles, "/");
            if (day.startPlace || day.endPlace) out << "  " << PlaceText(day.startPlace) << " > " << PlaceText(day.endPlace);
            // The "! n" marker appears only when at least one finding overlaps the day.
            if (const auto n = FindingsOn(d, day)) out << "  ! " << n;
            out << "\n";
        }
        out << tx.dataIntegrity << ":";
        if (d.timeline.problems.empty() && d.missingDays.empty()) out << " " << tx.noProblems;
        out << "\n";
        for (const DataProblem& p : d.timeline.problems) out << "  " << ProblemText(p, zone, tx) << "\n";
        if (!d.missingDays.empty()) {
            out << "  " << tx.missingDays << ":";
            for (Time day : d.missingDays) out << " " << DateText(day);
            out << "\n";
        }
        if (d.timeline.cardSlot) {  // a slot's activity is no one driver's: not checked
            out << "\n";
            continue;
        }
        out << tx.weekView << ":\n  " << Joined(WeekHeadings(tx), " | ") << "\n";
        for (const WeekTotal& w : d.checks.weeks) out << "  " << Joined(WeekCells(w, zone, tx), " | ") << "\n";
        // Writes the title, then "none" when the list is empty, then one line per finding with its
        // local times, measured value against limit, and seriousness code.
        auto list = [&](std::string_view title, const std::vector<Finding>& findings) {
            out << title << ":";
            if (findings.empty()) out << " " << tx.none;
            out << "\n";
            for (const Finding& f : findings) {
                out << "  " << RuleArticle(f.rule) << " " << RuleTitle(f.rule, report.language) << ": "
                    << DateTimeText(zone.ToLocal(f.begin)) << " - " << DateTimeText(zone.ToLocal(f.end)) << "  "
                    << FindingValue(f.rule, f.measured) << " / " << FindingValue(f.rule, f.limit) << "  "
                    << SeriousnessCode(f.seriousness);
                if (const std::string marks = FindingMarks(f, tx); !marks.empty()) out << "  [" << marks << "]";
                out << "\n";
            }
        };
        list(tx.findings, d.checks.findings);
        // The working-time list is written only when the report includes it.
        if (report.workingTime) list(tx.workingTime, d.checks.workingTime);
        if (!d.checks.undecided.empty()) out << tx.undecided << ": " << d.checks.undecided.size() << ". " << tx.undecidedNote << "\n";
        out << "\n";
    }
    out << tx.legend << ": " << tx.classNote << "\n";
    for (const std::string& line : SeriousnessLegend()) out << "  " << line << "\n";
    out << tx.legendColumns << "\n\n";
    out << tx.driverSignature << ": ______________________________\n";
    out << tx.managerSignature << ": ______________________________\n";
}

// Writes a header row, then one row per shown day for each driver, in the same column order.
// Activities are in minutes and crew is 1 or 0. Card number, name, vehicles and places go through
// CsvField, while the date is written unquoted.
void WriteCsv(const Report& report, const LocalZone&, std::ostream& out) {
    const Texts& tx = TextsFor(report.language);
    out << tx.card << "," << tx.driver << "," << tx.date;
    for (Activity a : kShown) out << "," << tx.activity[static_cast<int>(a)];
    out << "," << tx.distance << "," << tx.vehicles << "," << tx.start << "," << tx.end << "," << tx.crew << ","
        << tx.findings << "\n";
    for (const DriverReport& d : report.drivers)
        for (const DaySummary& day : d.days) {
            out << CsvField(d.timeline.cardNumber) << "," << CsvField(d.timeline.name) << "," << DateText(day.date);
            for (Activity a : kShown) out << "," << day.Of(a) / kMinute;
            out << "," << day.distance << "," << CsvField(Joined(day.vehicles, " ")) << ","
                << CsvField(PlaceText(day.startPlace)) << "," << CsvField(PlaceText(day.endPlace)) << ","
                << (day.crew ? 1 : 0) << "," << FindingsOn(d, day) << "\n";
        }
}

// Sends the report to the writer for the format; a value outside the four cases writes nothing.
void WriteReport(ReportFormat format, const Report& report, const LocalZone& zone, std::ostream& out) {
    switch (format) {
        case ReportFormat::Text: return WriteText(report, zone, out);
        case ReportFormat::Csv: return WriteCsv(report, zone, out);
        case ReportFormat::Json: return WriteJson(report, zone, out);
        case ReportFormat::Html: return WriteHtml(report, zone, out);
    }
}

}  // namespace corvane::analysis
