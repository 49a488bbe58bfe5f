// One self-contained page: inline CSS and SVG, no script, no outside
// resources. Each day's activities are drawn on a 24-hour bar at the levels
// a tachograph printout uses (driving highest, rest lowest).
#include <algorithm>

#include "report/ChartStyle.h"
#include "report/Texts.h"
#include "report/Writers.h"

namespace corvane::analysis {
namespace {

// Findings longer than this are marked where their limit was passed, not drawn along.
constexpr Time kOutlined = 30 * kHour;

// Draws the style's printout symbol as a stroked, unfilled path in the same 12 x 12 box the symbol
// paths use.
std::string Icon(const Style& s) {
    return std::string("<svg class=\"icon\" viewBox=\"0 0 12 12\"><path d=\"") + s.symbol +
           "\" fill=\"none\" stroke=\"#222\" stroke-width=\"1.2\"/></svg>";
}

// Where a long finding is marked: the moment its limit was passed.
Time MarkAt(const Finding& f) {
    // A late weekly rest is marked where the limit ran out, at begin plus limit. A finding
    // beginning Monday 00:00 with a limit of 6 days is marked on Sunday 00:00; any other rule is
    // marked at its end.
    return f.rule == Rule::WeeklyRestLate ? f.begin + f.limit : f.end;
}

// The 560-pixel width of .bar matches the axis viewBox width, so hour labels line up with the
// bars. In print the bar becomes 150 mm and rows are kept whole. Each driver section starts a new
// printed page except the first.
const char* kCss = R"(
body{font:13px/1.35 "DejaVu Sans",Arial,sans-serif;color:#222;margin:16px}
h1{font-size:20px;margin:0 0 4px}h2{font-size:16px;margin:18px 0 6px;border-bottom:1px solid #999}
table{border-collapse:collapse}td,th{padding:2px 6px;text-align:left;vertical-align:middle}
th{background:#eee;font-weight:600}.num{text-align:right;font-variant-numeric:tabular-nums}
.days td{border-bottom:1px solid #ddd}.bar{width:560px;height:40px;display:block}
.legend span{display:inline-block;margin-right:14px}.sw{display:inline-block;width:12px;height:12px;margin-right:4px;vertical-align:-1px}
.finding{color:#b00}.company{text-align:right;margin-bottom:8px}.warning{border:3px solid #c00;color:#c00;font-weight:700;padding:6px}.sign td{width:50%;height:60px;vertical-align:bottom;border-top:1px solid #444;padding-top:4px}.sign{width:100%;margin-top:30px}.cls{font-weight:700}.small{color:#555;font-size:11px}
.driver{margin-top:28px}.axis{width:560px;height:12px;display:block}.icon{width:12px;height:12px;vertical-align:-2px}.driver{page-break-before:always}.driver:first-of-type{page-break-before:auto}
@page{size:A4 landscape;margin:10mm}
@media print{body{margin:0;font-size:10px}.bar{width:150mm;height:11mm}tr{page-break-inside:avoid}}
)";

// Replaces the four characters &, <, > and " with entities and copies everything else, including
// single quotes, unchanged.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes the page straight to the stream as it goes. Only the optional lists are first built in a
// string.
class Page {
public:
    Page(const Report& r, const LocalZone& z, std::ostream& o) : report_(r), zone_(z), out_(o), tx_(TextsFor(r.language)) {}

    void Write() {
        // The lang attribute is "de" only for German; any other language is marked "en".
        out_ << "<!DOCTYPE html>\n<html lang=\"" << (report_.language == "de" ? "de" : "en")
             << "\"><head><meta charset=\"utf-8\"><title>" << tx_.title << "</title><style>" << kCss
             << "</style></head><body>\n";
        Header();
        // The warning paragraph appears only when InvalidFilesWarning returns text.
        if (const std::string warning = InvalidFilesWarning(report_.files, tx_); !warning.empty())
            out_ << "<p class=\"warning\">" << Escape(warning) << "</p>\n";
        if (!report_.files.empty()) {
            out_ << "<details open class=\"small\"><summary>" << tx_.files << "</summary><ul>";
            for (const FileCheck& f : report_.files)
                out_ << "<li" << (f.state == SignatureState::Invalid ? " class=\"finding\"" : "") << ">" << Escape(FileCheckText(f, tx_)) << "</li>";
            out_ << "</ul></details>\n";
        }
        // With no drivers a title and "none" are written; the legend still follows.
        if (report_.drivers.empty()) out_ << "<h1>" << tx_.title << "</h1><p>" << tx_.none << "</p>\n";
        Overview();
        for (const DriverReport& d : report_.drivers) Driver(d);
        Legend();
        out_ << "</body></html>\n";
    }

private:
    // Converts a UTC time to local time through the zone and formats it as date and time.
    std::string Local(Time utc) const { return DateTimeText(zone_.ToLocal(utc)); }

    // The company the report is filed for.
    void Header() {
        // With neither a company name nor an address, no header element is written.
        if (report_.companyName.empty() && report_.companyAddress.empty()) return;
        out_ << "<header class=\"company\"><b>" << Escape(report_.companyName) << "</b><br>" << Escape(report_.companyAddress)
             << "</header>\n";
    }

    // For VU downloads: the vehicles and every driver named in them, first.
    void Overview() {
        bool vehicles = false;
        // The overview is written only when at least one timeline in the report is a card slot.
        for (const DriverReport& d : report_.drivers) vehicles = vehicles || d.timeline.cardSlot;
        if (!vehicles) return;
        out_ << "<section class=\"overview\"><h1>" << tx_.vehicleOverview << "</h1><table><tr><th>" << tx_.vehicles << "</th><th>"
             << tx_.period2 << "</th><th>" << tx_.files << "</th></tr>\n";
        // The first table lists the card slots by name, period and files. The second lists the
        // other timelines with their card and count of findings.
        for (const DriverReport& d : report_.drivers)
            if (d.timeline.cardSlot)
                out_ << "<tr><td>" << Escape(d.timeline.name) << "</td><td>" << DateText(d.days.front().date) << " &ndash; "
                     << DateText(d.days.back().date) << "</td><td>" << Escape(Joined(d.timeline.sources)) << "</td></tr>\n";
        out_ << "</table><h2>" << tx_.driversList << "</h2><table><tr><th>" << tx_.driver << "</th><th>" << tx_.card << "</th><th>"
             << tx_.period2 << "</th><th>" << tx_.findings << "</th></tr>\n";
        for (const DriverReport& d : report_.drivers)
            if (!d.timeline.cardSlot)
                out_ << "<tr><td>" << Escape(d.timeline.name) << "</td><td>" << Escape(d.timeline.cardNumber) << "</td><td>"
                     << DateText(d.days.front().date) << " &ndash; " << DateText(d.days.back().date) << "</td><td class=\"num\">"
                     << d.checks.findings.size() << "</td></tr>\n";
        out_ << "</table></section>\n";
    }

    // Joins with ", ", giving an empty string for no items.
    static std::string Joined(const std::vector<std::string>& items) {
        std::string out;
        for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
        return out;
    }

    void Legend() {
        // The signature table closes the page after the seriousness legend and the column notes.
        out_ << "<section class=\"legend-block\"><h2>" << tx_.legend << "</h2><p class=\"small\">" << tx_.classNote << "</p><ul class=\"small\">";
        for (const std::string& line : SeriousnessLegend()) out_ << "<li>" << Escape(line) << "</li>";
        out_ << "</ul><p class=\"small\">" << tx_.legendColumns << "</p>\n<table class=\"sign\"><tr><td>" << tx_.driverSignature
             << "</td><td>" << tx_.managerSignature << "</td></tr></table></section>\n";
    }

    void Integrity(const DriverReport& d) {
        out_ << "<h2>" << tx_.dataIntegrity << "</h2>";
        if (d.timeline.problems.empty() && d.missingDays.empty()) {
            out_ << "<p>" << tx_.noProblems << "</p>\n";
            return;
        }
        out_ << "<ul>";
        for (const DataProblem& p : d.timeline.problems)
            out_ << "<li" << (p.Decisive() ? " class=\"finding\"" : "") << ">" << Escape(ProblemText(p, zone_, tx_)) << "</li>";
        if (!d.missingDays.empty()) {
            out_ << "<li>" << tx_.missingDays << ":";
            for (Time day : d.missingDays) out_ << " " << DateText(day);
            out_ << "</li>";
        }
        out_ << "</ul>\n";
    }

    void Driver(const DriverReport& d) {
        const DriverTimeline& t = d.timeline;
        out_ << "<section class=\"driver\"><h1>" << tx_.title << ": " << Escape(t.name) << "</h1>\n<p>";
        if (t.cardSlot)
            out_ << tx_.slot;
        else
            out_ << tx_.card << " " << Escape(t.cardNumber);
        out_ << " &middot; " << tx_.zone << " " << Escape(report_.zone) << " &middot; "
             << DateText(d.days.front().date) << " &ndash; " << DateText(d.days.back().date) << "<br><span class=\"small\">"
             << tx_.files << ": ";
        for (std::size_t i = 0; i < t.sources.size(); ++i) out_ << (i ? ", " : "") << Escape(t.sources[i]);
        out_ << "</span></p>\n<p class=\"legend\">";
        // Walks kStyles by Activity value in the order driving, work, availability, rest, unknown.
        // The same order is used for the day table's columns.
        for (int a : {3, 2, 1, 0, 4})
            out_ << "<span><i class=\"sw\" style=\"background:" << kStyles[a].colour << "\"></i>" << Icon(kStyles[a]) << " "
                 << tx_.activity[a] << "</span>";
        // The down triangle matches the marks the bars draw for findings.
        out_ << "<span class=\"finding\">&#x25BC; " << tx_.findings << "</span></p>\n";
        Days(d);
        if (!t.cardSlot) {  // a slot's activity is no one driver's: not checked
            Findings(d, tx_.findings, d.checks.findings);
            if (report_.workingTime) Findings(d, tx_.workingTime, d.checks.workingTime);
            Weeks(d);
        }
        Integrity(d);
        Lists(d);
        out_ << "</section>\n";
    }

    void Days(const DriverReport& d) {
        out_ << "<table class=\"days\"><tr><th>" << tx_.date << "</th><th><svg class=\"axis\" viewBox=\"0 0 560 12\">";
        for (int hour = 0; hour <= 24; hour += 2)
            out_ << "<text x=\"" << std::clamp(hour * 560 / 24, 6, 554) << "\" y=\"10\" font-size=\"10\" "
                 << "text-anchor=\"middle\">" << hour << "</text>";
        out_ << "</svg></th>";
        for (int a : {3, 2, 1, 0, 4}) out_ << "<th class=\"num\">" << Icon(kStyles[a]) << "</th>";
        out_ << "<th class=\"num\">km</th><th>" << tx_.vehicles << "</th><th>" << tx_.places << "</th></tr>\n";
        for (const DaySummary& day : d.days) {
            out_ << "<tr><td>" << DateText(day.date);
            if (day.crew) out_ << " <span class=\"small\">" << tx_.crew << "</span>";
            out_ << "</td><td>";
            Bar(d, day);
            out_ << "</td>";
            // day.time is indexed by Activity value, in the same order as the headings.
            for (int a : {3, 2, 1, 0, 4}) out_ << "<td class=\"num\">" << DurationText(day.time[a]) << "</td>";
            out_ << "<td class=\"num\">" << day.distance << "</td><td>";
            for (std::size_t i = 0; i < day.vehicles.size(); ++i) out_ << (i ? "<br>" : "") << Escape(day.vehicles[i]);
            // The arrow between start and end place appears only when at least one of the two is
            // known.
            out_ << "</td><td>" << Escape(PlaceText(day.startPlace)) << (day.startPlace || day.endPlace ? " &rarr; " : "")
                 << Escape(PlaceText(day.endPlace)) << "</td></tr>\n";
        }
        out_ << "</table>\n";
    }

    void Bar(const DriverReport& d, const DaySummary& day) {
        // Maps the day's UTC span onto the 1440 units of the bar. A 24-hour day gives one unit per
        // minute, and a 25-hour day gives 1440/90000 units per second.
        const double scale = static_cast<double>(kBarWidth) / static_cast<double>(day.utcEnd - day.utcBegin);
        // On a day without a clock change local time is a plain offset from its start.
        auto local = [&](Time t) {
            // On a 24-hour day a time inside the day is its local date plus the offset from the
            // day's start. Other days and times outside the day go through the zone.
            return day.utcEnd - day.utcBegin == kDay && t >= day.utcBegin && t <= day.utcEnd ? day.date + (t - day.utcBegin)
                                                                                             : zone_.ToLocal(t);
        };
        // Clamps to the day and rounds to the nearest unit. On a 24-hour day, 06:00 after the
        // start gives 21600 × 1440 / 86400 = 360.
        auto x = [&](Time t) { return static_cast<int>(static_cast<double>(std::clamp(t, day.utcBegin, day.utcEnd) - day.utcBegin) * scale + 0.5); };
        // preserveAspectRatio none lets the 1440 × 40 view stretch to whatever size the CSS gives
        // the bar.
        out_ << "<svg class=\"bar\" viewBox=\"0 0 " << kBarWidth << " " << kBarHeight
             << "\" preserveAspectRatio=\"none\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\">"
             << "<rect width=\"1440\" height=\"40\" fill=\"#fafafa\"/>"
             // Time without records is unknown: the unknown level shows wherever nothing covers it.
             << "<rect y=\"" << kStyles[static_cast<int>(Activity::Unknown)].top << "\" width=\"1440\" height=\"40\" fill=\""
             << kStyles[static_cast<int>(Activity::Unknown)].colour << "\"/>";
        // Grid lines every 60 units, one per hour of a 1440-unit day. Every sixth hour runs the
        // full height at width 2, and the others only rise from y 30.
        for (int hour = 0; hour <= 24; ++hour)
            out_ << "<line x1=\"" << hour * 60 << "\" x2=\"" << hour * 60 << "\" y1=\"" << (hour % 6 ? 30 : 0)
                 << "\" y2=\"40\" stroke=\"#bbb\" stroke-width=\"" << (hour % 6 ? 1 : 2) << "\"/>";
        const auto& periods = d.timeline.periods;
        // Relies on the periods being sorted and disjoint, as in the PDF chart: it starts at the
        // first period ending after the day's start and stops at the first beginning at or after
        // its end.
        for (auto p = std::partition_point(periods.begin(), periods.end(), [&](const Period& p) { return p.end <= day.utcBegin; });
             p != periods.end() && p->begin < day.utcEnd; ++p) {
            const Style& s = kStyles[static_cast<int>(p->activity)];
            const int x0 = x(p->begin), x1 = x(p->end);
            if (x1 <= x0) continue;
            // Each period fills from its style's level down to the bottom of the bar. Its title
            // gives the activity, local clock times and vehicle as a tooltip.
            out_ << "<rect x=\"" << x0 << "\" y=\"" << s.top << "\" width=\"" << x1 - x0 << "\" height=\"" << kBarHeight - s.top
                 << "\" fill=\"" << s.colour << "\"><title>" << tx_.activity[static_cast<int>(p->activity)] << " "
                 << ClockText(local(p->begin)) << "&ndash;" << ClockText(local(p->end)) << " "
                 << Escape(p->vehicle) << "</title></rect>";
        }
        for (const Finding& f : d.checks.findings) {
            // Findings of at most 30 hours get a dashed outline along their span. Longer ones get
            // only a triangle at MarkAt, with from and to equal.
            const bool outlined = f.end - f.begin <= kOutlined;
            const Time from = outlined ? f.begin : MarkAt(f), to = outlined ? f.end : from;
            // An outlined finding that ends exactly at the day's start is not drawn on this day. A
            // single mark falling exactly on the day's start is drawn here.
            if (to < day.utcBegin || from >= day.utcEnd || (to == day.utcBegin && outlined)) continue;
            // The outline is at least 2 units wide, so a short finding stays visible.
            const int x0 = x(from), x1 = std::max(x(to), x0 + 2);
            out_ << "<g><title>" << RuleArticle(f.rule) << " " << RuleTitle(f.rule, report_.language) << ": "
                 << FindingValue(f.rule, f.measured) << " / " << FindingValue(f.rule, f.limit) << "</title>";
            if (outlined)
                out_ << "<rect x=\"" << x0 << "\" y=\"1\" width=\"" << x1 - x0 << "\" height=\"38\" fill=\"none\" "
                     << "stroke=\"#c00\" stroke-width=\"3\" stroke-dasharray=\"12 6\"/>";
            // A 16-unit triangle centred on x0, kept inside the bar: x0 0 gives 0, and x0 1440
            // gives 1424.
            out_ << "<path d=\"M" << std::clamp(x0 - 8, 0, kBarWidth - 16) << " 0 l16 0 l-8 14 z\" fill=\"#c00\"/></g>";
        }
        out_ << "</svg>";
    }

    void Findings(const DriverReport& d, std::string_view title, const std::vector<Finding>& list) {
        out_ << "<h2>" << title << "</h2>\n";
        // An empty list writes "none" instead of the table and its class note.
        if (list.empty()) out_ << "<p>" << tx_.none << "</p>\n";
        else {
            out_ << "<table><tr><th>" << tx_.rule << "</th><th></th><th>" << tx_.period << "</th><th class=\"num\">"
                 << tx_.measured << "</th><th class=\"num\">" << tx_.limit << "</th><th>" << tx_.seriousness << "</th></tr>\n";
            for (const Finding& f : list)
                out_ << "<tr class=\"finding\"><td>" << RuleArticle(f.rule) << "</td><td>" << RuleTitle(f.rule, report_.language)
                     << (f.crew ? " (" + std::string(tx_.crew) + ")" : "") << "</td><td>" << Local(f.begin) << " &ndash; "
                     << Local(f.end) << "</td><td class=\"num\">" << FindingValue(f.rule, f.measured)
                     << "</td><td class=\"num\">" << FindingValue(f.rule, f.limit) << "</td><td class=\"cls\">"
                     << SeriousnessCode(f.seriousness) << "</td><td class=\"small\">" << Escape(FindingMarks(f, tx_)) << "</td></tr>\n";
            out_ << "</table><p class=\"small\">" << tx_.classNote << "</p>\n";
        }
        // The undecided count is shown only under the main findings list, told apart from the
        // working-time list by its address.
        if (&list == &d.checks.findings && !d.checks.undecided.empty())
            out_ << "<p class=\"small\"><b>" << tx_.undecided << ": " << d.checks.undecided.size() << "</b> &middot; "
                 << tx_.undecidedNote << "</p>\n";
    }

    void Weeks(const DriverReport& d) {
        out_ << "<h2>" << tx_.weekView << "</h2><table class=\"days\"><tr>";
        for (const std::string& h : WeekHeadings(tx_)) out_ << "<th>" << Escape(h) << "</th>";
        out_ << "</tr>\n";
        for (const WeekTotal& w : d.checks.weeks) {
            out_ << "<tr>";
            for (const std::string& c : WeekCells(w, zone_, tx_)) out_ << "<td>" << Escape(c) << "</td>";
            out_ << "</tr>\n";
        }
        out_ << "</table>\n";
    }

    template <class Item, class Row>
    void List(std::string_view title, const std::vector<Item>& items, Time begin, Time end, Row row) {
        std::string body;
        for (const Item& i : items) body += row(i, begin, end);
        if (!body.empty()) out_ << "<h2>" << title << "</h2><table>" << body << "</table>\n";
    }

    void Lists(const DriverReport& d) {
        // The range runs from the first day's UTC start to the last day's UTC end, so the report
        // must hold at least one day.
        const Time begin = d.days.front().utcBegin, end = d.days.back().utcEnd;
        const std::string lang = report_.language;
        List(tx_.vehicles, d.timeline.vehicles, begin, end, [&](const VehicleUse& v, Time b, Time e) -> std::string {
            // A use whose end lies before its begin is treated as ending at its begin when it is
            // tested against the range.
            if (std::max(v.end, v.begin) < b || v.begin >= e) return "";
            return "<tr><td>" + Escape(v.registration) + "</td><td>" + Local(v.begin) + " &ndash; " + Local(v.end) +
                   "</td><td class=\"num\">" + (v.odometerBegin ? std::to_string(*v.odometerBegin) : "") + " &ndash; " +
                   (v.odometerEnd ? std::to_string(*v.odometerEnd) : "") + " km</td></tr>";
        });
        List(tx_.places, d.timeline.places, begin, end, [&](const Place& p, Time b, Time e) -> std::string {
            // Places and conditions count when their time lies in the half-open range [begin,
            // end).
            if (p.time < b || p.time >= e) return "";
            return "<tr><td>" + Local(p.time) + "</td><td>" + std::string(p.begin ? tx_.start : tx_.end) + "</td><td>" +
                   Escape(PlaceText(p)) + "</td><td class=\"num\">" + (p.odometer ? std::to_string(*p.odometer) + " km" : "") + "</td></tr>";
        });
        List(tx_.conditions, d.timeline.conditions, begin, end, [&](const Condition& c, Time b, Time e) -> std::string {
            if (c.time < b || c.time >= e) return "";
            return "<tr><td>" + Local(c.time) + "</td><td>" + Escape(ConditionText(c, lang)) + "</td></tr>";
        });
        // Events and faults are two lists filtered from the same incidents by their fault flag,
        // events first.
        for (bool fault : {false, true})
            List(fault ? tx_.faults : tx_.events, d.timeline.incidents, begin, end,
                 [&](const Incident& i, Time b, Time e) -> std::string {
                     // An incident is listed when it overlaps the range; one ending exactly at the
                     // range's start still counts.
                     if (i.fault != fault || i.end < b || i.begin >= e) return "";
                     return "<tr><td>" + Local(i.begin) + " &ndash; " + Local(i.end) + "</td><td>" +
                            Escape(IncidentText(i, lang)) + "</td><td>" + Escape(i.vehicle) + "</td></tr>";
                 });
    }

    const Report& report_;
    const LocalZone& zone_;
    std::ostream& out_;
    const Texts& tx_;
};

}  // namespace

void WriteHtml(const Report& report, const LocalZone& zone, std::ostream& out) { Page(report, zone, out).Write(); }

}  // namespace corvane::analysis
