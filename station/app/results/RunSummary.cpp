/*
 * Reads a filed container back into three texts for the clerk, all through
 * QCoreApplication::translate. First come the signature checks of the decoded container. Next the
 * days with activities and the vehicle registrations, from the driver timelines that the reports
 * build out of the same bytes. Last the subject: the card holder of a card download, or the
 * vehicle's VIN and plates. A read or decode failure returns early, with only `signatures` set. A
 * timeline failure only empties the period and the plates.
 */
#include "results/RunSummary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <set>

#include "DumpSummary.h"
#include "container/Container.h"
#include "input/FileInput.h"
#include "platform/files/AtomicFile.h"
#include "timeline/TimelineSet.h"

namespace corvane::app {
namespace {

// Formats UTC seconds as the calendar day in UTC, so the day does not depend on the station's time
// zone.
QString Day(std::int64_t utc) { return QDateTime::fromSecsSinceEpoch(utc, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

RunSummary SummarizeContainer(const std::filesystem::path& file) {
    RunSummary summary;
    std::string bytes;
    // ReadWholeFile returns an errno value, or 0 on success; strerror turns that value into the
    // reason text.
    if (const int err = platform::ReadWholeFile(file, bytes)) {
        summary.signatures = QCoreApplication::translate("RunSummary", "nicht lesbar: %1").arg(QString::fromLocal8Bit(std::strerror(err)));
        return summary;
    }
    const VYTachoData::ByteView data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    VYTachoData::Container container;
    try {
        // setFile throws on bytes it cannot decode; the message of the exception becomes the
        // reason, and `valid` stays false.
        container.setFile(data);
    } catch (const std::exception& e) {
        summary.signatures = QCoreApplication::translate("RunSummary", "nicht lesbar: %1").arg(QString::fromStdString(e.what()));
        return summary;
    }
    const tachodump::Summary checks = tachodump::SummaryOf(container);
    // A reason for being unsigned wins over the block checks. Only a signed container whose blocks
    // are all valid sets `valid`.
    if (!checks.unsignedReason.empty()) {
        summary.signatures = QCoreApplication::translate("RunSummary", "nicht signiert");
    } else if (checks.AllValid()) {
        summary.valid = true;
        summary.signatures = QCoreApplication::translate("RunSummary", "alle %1 Signaturen gültig").arg(checks.blocks.size());
    } else {
        const auto bad = std::count_if(checks.blocks.begin(), checks.blocks.end(),
                                       [](const tachodump::BlockValidation& b) { return !b.valid; });
        summary.signatures = QCoreApplication::translate("RunSummary", "%1 von %2 Signaturen UNGÜLTIG").arg(bad).arg(checks.blocks.size());
    }

    // Days and names as the reports read them.
    std::vector<analysis::DriverTimeline> timelines;
    // Timeline errors are swallowed on purpose. The signatures are already known, and empty
    // timelines give "keine Aktivitäten" and unknown plates.
    try {
        analysis::TimelineSet set;
        analysis::ReadDownload(data, file.string(), set);
        timelines = set.Finish();
    } catch (const std::exception&) {
    }
    // Sets of UTC day numbers, which are seconds divided by 86400, and of registrations: they are
    // sorted and free of duplicates, so begin and rbegin are the first and last day.
    std::set<std::int64_t> days;
    std::set<std::string> registrations;
    for (const auto& t : timelines) {
        for (const auto& p : t.periods)
            if (p.activity != analysis::Activity::Unknown && p.end > p.begin)
                for (std::int64_t d = p.begin / 86400; d <= (p.end - 1) / 86400; ++d) days.insert(d);
        for (const auto& v : t.vehicles)
            if (!v.registration.empty()) registrations.insert(v.registration);
    }
    if (!days.empty())
        summary.period = QCoreApplication::translate("RunSummary", "%1 bis %2, %3 Tage mit Aktivitäten")
                             .arg(Day(*days.begin() * 86400), Day(*days.rbegin() * 86400))
                             .arg(days.size());
    else
        summary.period = QCoreApplication::translate("RunSummary", "keine Aktivitäten");

    if (container.Card()) {
        // The holder is the first timeline without a cardSlot; with none, the subject is just
        // "Karte".
        const auto holder = std::find_if(timelines.begin(), timelines.end(), [](const auto& t) { return !t.cardSlot; });
        summary.subject = holder == timelines.end()
                              ? QCoreApplication::translate("RunSummary", "Karte")
                              : QCoreApplication::translate("RunSummary", "Karte: %1 (%2)").arg(QString::fromStdString(holder->name),
                                                         QString::fromStdString(holder->cardNumber));
    } else {
        QString vin;
        // Each link of the chain can be missing; then the VIN stays empty and the text shows "VIN
        // unbekannt".
        if (const auto vu = container.Vu(); vu && vu->Overview() && vu->Overview()->VehicleIdentificationNumber())
            vin = QString::fromStdString(vu->Overview()->VehicleIdentificationNumber()->ToString());
        QStringList plates;
        for (const auto& r : registrations) plates << QString::fromStdString(r);
        summary.subject = QCoreApplication::translate("RunSummary", "Fahrzeug %1 (%2)").arg(vin.isEmpty() ? QCoreApplication::translate("RunSummary", "VIN unbekannt") : vin,
                                                    plates.isEmpty() ? QCoreApplication::translate("RunSummary", "Kennzeichen unbekannt") : plates.join(", "));
    }
    return summary;
}

}  // namespace corvane::app
