// A double-click on a produced file in the output list opens its HTML report
// through QDesktopServices; the test takes the place of the desktop's browser.
#include <fstream>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "CardSynth.h"
#include "files/ReportOpener.h"

namespace {

// Stands in for the desktop browser: while it is registered, QDesktopServices hands each file URL
// to open, which records it for the test.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class ReportOpenerTest : public QObject {
    Q_OBJECT
private slots:
    // XDG_CACHE_HOME is pointed at the temporary folder before anything reads it. Registering the
    // handler for "file" routes the opening of local paths to browser_.
    void initTestCase() {
        QVERIFY(cache_.isValid());
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser_, "open");
    }
    // Unregisters before browser_ is destroyed, so QDesktopServices keeps no handler that points
    // at a destroyed object.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Writes a synthesized card file, then double-clicks a heading row and the file's row. Only
    // the file's row may open a URL; it must name an HTML report called after the file that
    // contains an SVG bar.
    void doubleClickOpensTheReportOfTheFile() {
        const QString card = cache_.filePath(QStringLiteral("driver.ddd"));
        const auto data = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), {}).File();
        std::ofstream(card.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));

        QTreeWidget list;
        corvane::app::OpenReportsOnDoubleClick(&list);
        auto* heading = new QTreeWidgetItem(&list, {QStringLiteral("Dateien:")});
        auto* file = new QTreeWidgetItem(&list, {card});
        // The heading's text is not a file path, so double-clicking it must open nothing.
        emit list.itemDoubleClicked(heading, 0);
        QVERIFY(browser_.opened.isEmpty());
        emit list.itemDoubleClicked(file, 0);
        QCOMPARE(browser_.opened.size(), 1);
        const QUrl url = browser_.opened.front();
        QVERIFY(url.isLocalFile());
        QVERIFY(url.toLocalFile().endsWith(QStringLiteral("/reports/driver.ddd.html")));
        QFile html(url.toLocalFile());
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray page = html.readAll();
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains("<svg class=\"bar\""));
    }

private:
    QTemporaryDir cache_;
    Browser browser_;
};

}  // namespace

QTEST_MAIN(ReportOpenerTest)
#include "ReportOpenerTest.moc"
