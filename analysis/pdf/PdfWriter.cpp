/*
 * Draws a report as A4 PDF pages through one QPainter on a QPdfWriter. The Pages class keeps a
 * vertical cursor y_ in device units. Each drawing helper first asks Room for the height it needs,
 * which starts a new page when that height would pass the bottom, and then moves the cursor down.
 * Write lays out the company header, a red warning about invalid files and one line per file
 * check. It then renders each driver, starting a new page with the header again for every driver
 * after the first, and ends with the legend. WritePdf supplies a Qt application where none runs
 * and collects the PDF in memory before copying it to the stream.
 */
#include "pdf/PdfWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <memory>

#include "report/ChartStyle.h"
#include "report/Texts.h"

namespace corvane::analysis {
namespace {

// Device units are 1/300 inch, so one millimetre is about 11.8 units. The usable A4 width of 186
// mm comes to roughly 2197 units.
constexpr int kDpi = 300;
constexpr int kMarginMm = 12;
constexpr double kBarShare = 0.45;  // of the page width

// Uses the view's explicit size, so the text needs no terminating null.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class Pages {
public:
    Pages(QPdfWriter& writer, const Report& report, const LocalZone& zone)
        : painter_(&writer), report_(report), zone_(zone), tx_(TextsFor(report.language)) {
        width_ = painter_.viewport().width();
        height_ = painter_.viewport().height();
        // The height of a 9-point line, used for the header, the gaps and the signature block.
        line_ = Font(9).height;
    }

    void Write() {
        Header();
        // The warning appears only when InvalidFilesWarning returns text; the pen goes back to
        // black so later lines are not red.
        if (const std::string warning = InvalidFilesWarning(report_.files, tx_); !warning.empty()) {
            painter_.setPen(QColor("#c00"));
            Line(Q(warning), 11, true);
            painter_.setPen(Qt::black);
        }
        for (const FileCheck& f : report_.files) Line(Q(FileCheckText(f, tx_)), 7);
        Gap();
        // The first driver follows the file list on the same page. Each later one starts a new
        // page with the company header repeated.
        bool first = true;
        for (const DriverReport& d : report_.drivers) {
            if (!first) {
                NewPage();
                Header();
            }
            first = false;
            Driver(d);
        }
        if (report_.drivers.empty()) Line(Q(tx_.title) + ": " + Q(tx_.none), 14, true);
        Legend();
    }

private:
    struct Metrics {
        QFont font;
        int height;
    };
    // Sets the font on the painter as a side effect, so whatever is drawn next uses it, and
    // returns its line height.
    Metrics Font(int points, bool bold = false) {
        QFont f("DejaVu Sans");
        f.setPointSizeF(points);
        f.setBold(bold);
        painter_.setFont(f);
        return {f, painter_.fontMetrics().height()};
    }

    void NewPage() {
        // The cast holds because the painter was begun on the QPdfWriter in the constructor.
        static_cast<QPdfWriter*>(painter_.device())->newPage();
        y_ = 0;
    }
    void Room(int h) {
        // Only checks against the page bottom. An item that does not fit moves to a fresh page,
        // where it is drawn even if it is taller than the page.
        if (y_ + h > height_) NewPage();
    }
    void Line(const QString& text, int points = 9, bool bold = false, int indent = 0) {
        const Metrics m = Font(points, bold);
        const QRect box(indent, 0, width_ - indent, height_);
        // Measures the wrapped text against a box as high as the whole page, then reserves just
        // the height it needs.
        const QRect needed = painter_.boundingRect(box, Qt::TextWordWrap, text);
        Room(needed.height());
        painter_.drawText(QRect(indent, y_, width_ - indent, needed.height()), Qt::TextWordWrap, text);
        // Advances by at least one line, so an empty text still takes a line.
        y_ += std::max(needed.height(), m.height);
    }
    void Gap() { y_ += line_ / 2; }

    // Cells at the given share of the width each, one line high.
    void Row(const std::vector<QString>& cells, const std::vector<double>& shares, bool bold = false, QColor colour = Qt::black) {
        // Cells are 8-point and one line high. Each share is a fraction of the page width, and
        // text is elided to its cell with 8 units of padding.
        const Metrics m = Font(8, bold);
        Room(m.height);
        painter_.setPen(colour);
        int x = 0;
        // Cells beyond the shares given, or shares beyond the cells, are ignored.
        for (std::size_t i = 0; i < cells.size() && i < shares.size(); ++i) {
            const int w = static_cast<int>(shares[i] * width_);
            painter_.drawText(QRect(x, y_, w - 8, m.height), Qt::AlignLeft | Qt::AlignVCenter,
                              painter_.fontMetrics().elidedText(cells[i], Qt::ElideRight, w - 8));
            x += w;
        }
        painter_.setPen(Qt::black);
        y_ += m.height;
    }

    void Header() {
        // With neither a company name nor an address, no header is drawn and no space is taken.
        if (report_.companyName.empty() && report_.companyAddress.empty()) return;
        Font(9, true);
        painter_.drawText(QRect(0, y_, width_, line_), Qt::AlignRight, Q(report_.companyName));
        y_ += line_;
        Font(9);
        painter_.drawText(QRect(0, y_, width_, line_), Qt::AlignRight, Q(report_.companyAddress));
        y_ += line_;
        Gap();
    }

    void Driver(const DriverReport& d) {
        const DriverTimeline& t = d.timeline;
        Line(Q(tx_.title) + ": " + Q(t.name), 14, true);
        // Reads the first and last day, so the driver report must hold at least one day.
        Line((t.cardSlot ? Q(tx_.slot) : Q(tx_.card) + " " + Q(t.cardNumber)) + "  ·  " + Q(tx_.zone) + " " + Q(report_.zone) +
             "  ·  " + Q(DateText(d.days.front().date)) + " – " + Q(DateText(d.days.back().date)));
        QString files;
        for (const auto& s : t.sources) files += (files.isEmpty() ? "" : ", ") + Q(s);
        Line(Q(tx_.files) + ": " + files, 7);
        Gap();
        Days(d);
        // Card slots get the day chart and data integrity only, without findings or the week view.
        if (!t.cardSlot) {
            Findings(tx_.findings, d.checks.findings);
            if (report_.workingTime) Findings(tx_.workingTime, d.checks.workingTime);
            Gap();
            Line(Q(tx_.weekView), 11, true);
            std::vector<QString> head;
            for (const auto& h : WeekHeadings(tx_)) head.push_back(Q(h));
            // The shares sum to 1.0 across the eight week columns.
            const std::vector<double> shares{0.11, 0.07, 0.07, 0.07, 0.32, 0.22, 0.06, 0.08};
            Row(head, shares, true);
            for (const WeekTotal& w : d.checks.weeks) {
                std::vector<QString> cells;
                for (const auto& c : WeekCells(w, zone_, tx_)) cells.push_back(Q(c));
                Row(cells, shares);
            }
        }
        Gap();
        Line(Q(tx_.dataIntegrity), 11, true);
        if (t.problems.empty() && d.missingDays.empty()) Line(Q(tx_.noProblems));
        for (const DataProblem& p : t.problems) Line(Q(ProblemText(p, zone_, tx_)), 8);
        if (!d.missingDays.empty()) {
            QString days = Q(tx_.missingDays) + ":";
            for (Time day : d.missingDays) days += " " + Q(DateText(day));
            Line(days, 8);
        }
    }

    void Days(const DriverReport& d) {
        const Metrics m = Font(8, true);
        // Each day row is two 8-point lines high, leaving room for the bar.
        const int rowHeight = m.height * 2;
        const int dateWidth = width_ * 16 / 100, barWidth = static_cast<int>(width_ * kBarShare);
        // The totals start 20 units after the bar, and the rest of the width holds six columns:
        // five activity totals and the km. At a width of 2197 the date column is 351, the bar 988,
        // totalsX 1359 and each total column 139.
        const int totalsX = dateWidth + barWidth + 20, totalWidth = (width_ - totalsX) / 6;
        const Activity shown[] = {Activity::Driving, Activity::Work, Activity::Availability, Activity::Rest, Activity::Unknown};
        auto heading = [&] {
            Font(8, true);
            // Reserves the heading plus one row, so a heading is never left alone at the bottom of
            // a page.
            Room(m.height + rowHeight);
            painter_.drawText(QRect(0, y_, dateWidth, m.height), Qt::AlignLeft, Q(tx_.date));
            for (int hour = 0; hour <= 24; hour += 3)
                painter_.drawText(QRect(dateWidth + hour * barWidth / 24 - 40, y_, 80, m.height), Qt::AlignHCenter, QString::number(hour));
            for (std::size_t i = 0; i < std::size(shown); ++i)
                painter_.drawText(QRect(totalsX + static_cast<int>(i) * totalWidth, y_, totalWidth, m.height), Qt::AlignRight,
                                  Q(tx_.activity[static_cast<int>(shown[i])]).left(5));
            painter_.drawText(QRect(totalsX + 5 * totalWidth, y_, totalWidth, m.height), Qt::AlignRight, "km");
            y_ += m.height;
        };
        heading();
        for (const DaySummary& day : d.days) {
            // A page break inside the list repeats the column heading on the new page.
            if (y_ + rowHeight > height_) {
                NewPage();
                heading();
            }
            Font(8);
            painter_.drawText(QRect(0, y_, dateWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              Q(DateText(day.date)) + (day.crew ? " " + Q(tx_.crew) : ""));
            // The bar is inset 4 units at the top and bottom of its row.
            Bar(d, day, QRect(dateWidth, y_ + 4, barWidth, rowHeight - 8));
            for (std::size_t i = 0; i < std::size(shown); ++i)
                painter_.drawText(QRect(totalsX + static_cast<int>(i) * totalWidth, y_, totalWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                                  Q(DurationText(day.Of(shown[i]))));
            painter_.drawText(QRect(totalsX + 5 * totalWidth, y_, totalWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                              QString::number(day.distance));
            y_ += rowHeight;
        }
    }

    void Bar(const DriverReport& d, const DaySummary& day, const QRect& box) {
        painter_.setPen(Qt::NoPen);
        auto level = [&](Activity a) {
            // Maps a style's top, out of kBarHeight, into the box. In a box 100 units high,
            // driving (top 4) starts 10 units down and rest (top 30) starts 75 units down.
            const int top = kStyles[static_cast<int>(a)].top;
            return box.top() + box.height() * top / kBarHeight;
        };
        auto x = [&](Time t) {
            // Times are clamped to the day and scaled by the day's own UTC span.
            const Time clamped = std::clamp(t, day.utcBegin, day.utcEnd);
            return box.left() + static_cast<int>(static_cast<double>(clamped - day.utcBegin) * box.width() /
                                                 static_cast<double>(day.utcEnd - day.utcBegin));
        };
        // The unknown band is filled across the whole bar first, so any time no period covers
        // shows as unknown.
        painter_.fillRect(QRect(box.left(), level(Activity::Unknown), box.width(), box.bottom() - level(Activity::Unknown)),
                          QColor(kStyles[static_cast<int>(Activity::Unknown)].colour));
        const auto& periods = d.timeline.periods;
        // Relies on the periods being sorted and disjoint. The partition point is the first period
        // ending after the day's start, and the loop stops at the first one beginning at or after
        // the day's end.
        for (auto p = std::partition_point(periods.begin(), periods.end(), [&](const Period& p) { return p.end <= day.utcBegin; });
             p != periods.end() && p->begin < day.utcEnd; ++p) {
            const int x0 = x(p->begin), x1 = x(p->end);
            // Periods narrower than one unit after rounding are skipped.
            if (x1 <= x0) continue;
            const int top = level(p->activity);
            painter_.fillRect(QRect(x0, top, x1 - x0, box.bottom() - top), QColor(kStyles[static_cast<int>(p->activity)].colour));
        }
        painter_.setPen(QPen(QColor("#999"), 1));
        for (int hour = 0; hour <= 24; hour += 6) {
            const int hx = box.left() + hour * box.width() / 24;
            painter_.drawLine(hx, box.top(), hx, box.bottom());
        }
        painter_.drawLine(box.bottomLeft(), box.bottomRight());
        // Findings that concern the day: a red mark at its top edge.
        painter_.setPen(QPen(QColor("#c00"), 6));
        // Each finding overlapping the day gets a red line along its top edge, at least 6 units
        // long from the clamped start of the finding.
        for (const Finding& f : d.checks.findings)
            if (f.begin < day.utcEnd && f.end > day.utcBegin)
                painter_.drawLine(x(std::max(f.begin, day.utcBegin)), box.top(), std::max(x(std::min(f.end, day.utcEnd)), x(f.begin) + 6), box.top());
        painter_.setPen(Qt::black);
    }

    void Findings(std::string_view title, const std::vector<Finding>& findings) {
        Gap();
        Line(Q(title), 11, true);
        if (findings.empty()) {
            Line(Q(tx_.none));
            return;
        }
        // The shares sum to 1.0. The second column takes the rule title and the last the finding
        // marks, both with empty headings.
        const std::vector<double> shares{0.12, 0.26, 0.27, 0.08, 0.08, 0.05, 0.14};
        Row({Q(tx_.rule), "", Q(tx_.period), Q(tx_.measured), Q(tx_.limit), Q(tx_.seriousness), ""}, shares, true);
        for (const Finding& f : findings)
            Row({Q(RuleArticle(f.rule)), Q(RuleTitle(f.rule, report_.language)),
                 Q(DateTimeText(zone_.ToLocal(f.begin))) + " – " + Q(DateTimeText(zone_.ToLocal(f.end))),
                 Q(FindingValue(f.rule, f.measured)), Q(FindingValue(f.rule, f.limit)), Q(SeriousnessCode(f.seriousness)),
                 Q(FindingMarks(f, tx_))},
                shares, false, QColor("#b00"));
    }

    void Legend() {
        Gap();
        Line(Q(tx_.legend), 11, true);
        Line(Q(tx_.classNote), 8);
        // Seriousness lines are indented 30 units under the class note.
        for (const std::string& line : SeriousnessLegend()) Line(Q(line), 7, false, 30);
        Line(Q(tx_.legendColumns), 8);
        // Reserves six lines, then leaves four blank as room to sign above the two lines.
        Room(line_ * 6);
        y_ += line_ * 4;
        painter_.setPen(QPen(Qt::black, 3));
        // Two signature lines of 45% of the width each, with a 10% gap between them.
        painter_.drawLine(0, y_, width_ * 45 / 100, y_);
        painter_.drawLine(width_ * 55 / 100, y_, width_, y_);
        Font(8);
        painter_.drawText(QRect(0, y_ + 5, width_ * 45 / 100, line_), Qt::AlignLeft, Q(tx_.driverSignature));
        painter_.drawText(QRect(width_ * 55 / 100, y_ + 5, width_ * 45 / 100, line_), Qt::AlignLeft, Q(tx_.managerSignature));
        y_ += line_ * 2;
    }

    // Declared first, so it is constructed before the constructor body reads its viewport. The
    // report, zone and texts are held by reference and must outlive the Pages object.
    QPainter painter_;
    const Report& report_;
    const LocalZone& zone_;
    const Texts& tx_;
    // y_ counts down from the top of the current page's drawable area and is reset to 0 on each
    // new page.
    int width_ = 0, height_ = 0, line_ = 0, y_ = 0;
};

}  // namespace

void WritePdf(const Report& report, const LocalZone& zone, std::ostream& out) {
    std::unique_ptr<QGuiApplication> app;
    // An application is made only when none exists. The unique_ptr destroys it again when WritePdf
    // returns.
    if (!QGuiApplication::instance()) {
        // The offscreen platform is chosen only when QT_QPA_PLATFORM is not already set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they are static to outlive it.
        static int argc = 1;
        static char name[] = "tachoreport";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setResolution(kDpi);
        writer.setTitle(Q(TextsFor(report.language).title));
        writer.setCreator("tachoreport");
        Pages(writer, report, zone).Write();
    }
    out.write(bytes.constData(), bytes.size());
}

}  // namespace corvane::analysis
