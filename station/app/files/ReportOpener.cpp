/*
 * Turns a download file into an HTML report and opens it in the browser. WriteHtmlReport reads the
 * file into a TimelineSet, builds the report and writes it into a given folder.
 * OpenReportsOnDoubleClick connects a tree's double-click to it, writing into the user's cache
 * folder and showing any failure in a message box.
 */
#include <QCoreApplication>
#include "files/ReportOpener.h"

#include <fstream>

#include <QDesktopServices>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>

#include "input/FileInput.h"
#include "report/Writers.h"

namespace corvane::app {

namespace fs = std::filesystem;
using namespace corvane::analysis;

fs::path WriteHtmlReport(const fs::path& file, const fs::path& folder) {
    TimelineSet set;
    ReadDownloadFile(file, set);
    const LocalZone zone("");
    const Report report = BuildReport(set.Finish(), zone, {});
    fs::create_directories(folder);
    // The report takes the file's name plus .html, so a later report of a file with the same name
    // replaces the earlier one.
    const fs::path html = folder / (file.filename().string() + ".html");
    std::ofstream out(html, std::ios::binary | std::ios::trunc);
    WriteHtml(report, zone, out);
    out.close();
    // Checking the stream after close catches a failed open as well as a failed write.
    if (!out) throw std::runtime_error("cannot write " + html.string());
    return html;
}

void OpenReportsOnDoubleClick(QTreeWidget* list) {
    // With list as the context object, the connection ends when the list is destroyed.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, list, [list](QTreeWidgetItem* item, int) {
        const fs::path file = item->text(0).trimmed().toStdString();
        std::error_code ec;
        // Lines that are empty or name no regular file are ignored without a message.
        if (file.empty() || !fs::is_regular_file(file, ec)) return;
        try {
            const fs::path folder =
                QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString() + "/reports";
            const QString html = QString::fromStdString(WriteHtmlReport(file, folder).string());
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(html)))
                QMessageBox::warning(list, QCoreApplication::translate("ReportOpener", "Bericht"),
                                     QCoreApplication::translate("ReportOpener",
                                                                 "Der Bericht wurde als %1 geschrieben, aber kein "
                                                                 "Browser konnte ihn öffnen: bitte einen Browser "
                                                                 "installieren oder die Datei von Hand öffnen.")
                                         .arg(html));
        } catch (const std::exception& e) {
            QMessageBox::warning(list, QCoreApplication::translate("ReportOpener", "Bericht"), QString::fromStdString(e.what()));
        }
    });
}

}  // namespace corvane::app
