/*
 * Holds the run settings and shows them as a dialog. The constructor creates a private temporary
 * folder that the destructor removes with its contents. LoadSettings fills the port list from a
 * scan and reads the output folder and the output type from the registry store. showEvent rescans
 * and fills the controls each time the dialog opens, and accept writes only the changed output
 * folder and language, then reloads. ApplyScan keeps the full scan for the tooltips and a filtered
 * list of port names for the runs.
 */
#include "settings/CSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "dialog/DialogUnits.h"
#include "language/UiLanguage.h"
#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"
#include "platform/registry/RegistryStore.h"

namespace corvane::app {
namespace {

// The TREP files get fixed names and the clean-up deletes every "trep" file
// of the folder, so the runs work in a folder of their own, not in the
// shared one where other users and programs keep files.
std::string PrivateTempFolder() {
    // mkdtemp replaces the X characters with unique ones and creates the folder. On failure the
    // folder text stays empty, and the later create and remove steps are skipped.
    std::string pattern = platform::TempFolder() + "corvane-XXXXXX";
    return ::mkdtemp(pattern.data()) ? platform::WithTrailingSlash(pattern) : std::string();
}

}  // namespace

// A registry error reads as empty text, the same as a missing value, so callers cannot tell the
// two apart.
std::string ReadFolderText(const char* key, const char* name) {
    try {
        return platform::WithTrailingSlash(platform::RegistryStore::Default().GetString(key, name).value_or(""));
    } catch (const platform::RegistryError&) {
        return {};
    }
}

CSettings::CSettings(QWidget* parent) : QDialog(parent), tempFolder_(PrivateTempFolder()) {
    setWindowTitle(tr("Einstellungen"));
    setFont(DialogFont());
    std::vector<Placement> placed;
    // Each widget's rectangle is collected here and handed to PlaceFitted in one go, with a base
    // size of 303 by 132.
    const auto place = [&](QWidget* w, int x, int y, int width, int height) {
        placed.push_back({w, QRect(x, y, width, height)});
        return w;
    };

    place(new QLabel(tr("COM-Port zur VU:"), this), 16, 15, 60, 8);
    portBox_ = new QComboBox(this);
    place(portBox_, 79, 12, 80, 14);
    auto* search = new QPushButton(tr("<<< COM-Port suchen"), this);
    place(search, 165, 11, 124, 14);
    // Without autoDefault, a focused button does not take over the Enter key, which stays with OK.
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &CSettings::SearchAgain);

    place(new QLabel(tr("Temp-Verzeichnis:"), this), 16, 28, 69, 8);
    tempEdit_ = new QLineEdit(this);
    place(tempEdit_, 16, 38, 227, 14);
    tempEdit_->setReadOnly(true);
    tempEdit_->setToolTip(tr("Ein eigener Ordner dieses Programms im temporären Verzeichnis des Systems ($TMPDIR); "
                             "er wird beim Beenden gelöscht."));
    place(new QLabel(tr("Ausgabe-Verzeichnis:"), this), 16, 56, 80, 8);
    outputEdit_ = new QLineEdit(this);
    place(outputEdit_, 16, 66, 227, 14);
    // The output folder can be changed only through "Durchsuchen...".
    outputEdit_->setReadOnly(true);
    auto* browse = new QPushButton(tr("Durchsuchen..."), this);
    place(browse, 247, 66, 50, 14);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, tr("Bitte wählen Sie ein Ausgabe-Verzeichnis aus"),
                                                                 outputEdit_->text());
        // The trailing slash matches what ReadFolderText returns, so accept does not treat an
        // unchanged folder as a change.
        if (!chosen.isEmpty()) outputEdit_->setText(QString::fromStdString(platform::WithTrailingSlash(chosen.toStdString())));
    });

    place(new QLabel(tr("Sprache:"), this), 16, 88, 60, 8);
    languageBox_ = new QComboBox(this);
    place(languageBox_, 79, 85, 80, 14);
    // Empty data means following the system language; accept and showEvent compare this data with
    // LanguageSetting().
    languageBox_->addItem(tr("wie das System"), QString());
    languageBox_->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    languageBox_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    languageBox_->setToolTip(tr("Gilt ab dem nächsten Start des Programms."));

    euDdd_ = new QCheckBox(tr("EU (ddd)"), this);
    place(euDdd_, 165, 87, 60, 10);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    place(buttons, 140, 110, 156, 16);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    PlaceFitted(*this, QSize(303, 132), {}, placed);

    // The constructor scans the ports at once, so PortList is filled before the dialog is first
    // shown.
    LoadSettings(true);
}

void CSettings::accept() {
    // Only what was changed is written: the installation's defaults stay in force otherwise.
    QStringList failed;
    const std::string output = outputEdit_->text().toStdString();
    if (output != outputFolder_) {
        try {
            auto store = platform::RegistryStore::Default();
            // Both a write that returns anything but Ok and a registry exception count as a
            // failure to save the output folder.
            if (store.SetString(kTachographKey, "ContainerPath", output) != platform::RegWrite::Ok)
                failed << tr("Ausgabe-Verzeichnis");
        } catch (const platform::RegistryError&) {
            failed << tr("Ausgabe-Verzeichnis");
        }
    }
    const QString language = languageBox_->currentData().toString();
    if (language != LanguageSetting() && !StoreLanguageSetting(language)) failed << tr("Sprache");
    // On any failure the dialog stays open, and the warning names what failed and the settings
    // file to check.
    if (!failed.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Die Einstellungen (%1) konnten nicht gespeichert werden: bitte die Schreibrechte der "
                                "Datei %2 prüfen.")
                                 .arg(failed.join(QStringLiteral(", ")),
                                      QString::fromStdString(platform::RegistryStore::DefaultPath().string())));
        return;
    }
    // Reloads without a scan so the getters return the stored values.
    LoadSettings(false);
    QDialog::accept();
}

CSettings::~CSettings() {
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing from the destructor.
    if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ec);
}

void CSettings::ApplyScan(std::vector<CComPortProperties> found) {
    foundPorts_ = std::move(found);
    // foundPorts_ keeps every scanned device, for the tooltips, and portList_ keeps only the names
    // that pass the adapter filter.
    portList_ = platform::FilterPorts(foundPorts_, platform::AnyAdapterSetting());
}

void CSettings::LoadSettings(bool scan) {
    // A failed scan empties the port list here, while SearchAgain keeps the old list on the same
    // failure.
    if (scan) ApplyScan(platform::SearchPorts().value_or(std::vector<CComPortProperties>{}));
    // Creates the temporary folder again in case something removed it since the constructor.
    if (!tempFolder_.empty()) platform::CreateFolderPath(tempFolder_);
    outputFolder_ = ReadFolderText(kTachographKey, "ContainerPath");
    // Only the first three characters are kept; showEvent checks them against "DDD".
    outputType_ = ReadFolderText(kCorvaneKey, "OutputType").substr(0, 3);
}

void CSettings::SearchAgain() {
    auto found = platform::SearchPorts();
    if (!found) return;
    ApplyScan(std::move(*found));
    FillPortBox();
}

void CSettings::FillPortBox() {
    portBox_->clear();
    for (const auto& port : portList_) {
        portBox_->addItem(QString::fromStdString(port));
        // The adapter behind the name, for telling cables apart.
        for (const auto& found : foundPorts_)
            if (found.portName == port)
                portBox_->setItemData(portBox_->count() - 1, QString::fromStdString(found.description), Qt::ToolTipRole);
    }
    if (!portList_.empty()) portBox_->setCurrentIndex(0);
}

void CSettings::showEvent(QShowEvent* event) {
    // Every time the dialog opens: a new search and the values as they are now.
    LoadSettings(true);
    FillPortBox();
    tempEdit_->setText(QString::fromStdString(tempFolder_));
    outputEdit_->setText(QString::fromStdString(outputFolder_));
    // findData returns -1 for a stored language that is not in the box, and std::max turns that
    // into index 0, "wie das System".
    languageBox_->setCurrentIndex(std::max(0, languageBox_->findData(LanguageSetting())));
    // The checkbox only shows the output type and cannot be changed here.
    euDdd_->setEnabled(false);
    euDdd_->setChecked(outputType_ == "DDD");
    QDialog::showEvent(event);
}

}  // namespace corvane::app
