#include "settings/CSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "dialog/DialogUnits.h"
#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"
#include "platform/registry/RegistryStore.h"

namespace corvane::app {
namespace {

// The TREP files get fixed names and the clean-up deletes every "trep" file
// of the folder, so the runs work in a folder of their own, not in the
// shared one where other users and programs keep files.
std::string PrivateTempFolder() {
    std::string pattern = platform::TempFolder() + "corvane-XXXXXX";
    return ::mkdtemp(pattern.data()) ? platform::WithTrailingSlash(pattern) : std::string();
}

}  // namespace

std::string ReadFolderText(const char* key, const char* name) {
    try {
        return platform::WithTrailingSlash(platform::RegistryStore::Default().GetString(key, name).value_or(""));
    } catch (const platform::RegistryError&) {
        return {};
    }
}

CSettings::CSettings(QWidget* parent) : QDialog(parent), tempFolder_(PrivateTempFolder()) {
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.X(303), du.Y(116));

    auto* finish = new QPushButton(QStringLiteral("Beenden"), this);
    finish->setGeometry(du.Rect(172, 95, 124, 14));
    finish->setDefault(true);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setGeometry(du.Rect(7, 95, 50, 14));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    (new QLabel(QStringLiteral("Comport To VU:"), this))->setGeometry(du.Rect(16, 15, 52, 8));
    portBox_ = new QComboBox(this);
    portBox_->setGeometry(du.Rect(71, 12, 88, 14));
    auto* search = new QPushButton(QStringLiteral("<<< Suchen des Comports zur VU"), this);
    search->setGeometry(du.Rect(165, 11, 124, 14));
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &CSettings::SearchAgain);

    (new QLabel(QStringLiteral("Temp Verzeichnis:"), this))->setGeometry(du.Rect(16, 28, 58, 8));
    tempEdit_ = new QLineEdit(this);
    tempEdit_->setGeometry(du.Rect(16, 38, 225, 14));
    tempEdit_->setReadOnly(true);
    (new QLabel(QStringLiteral("Ausgabe Verzeichnis:"), this))->setGeometry(du.Rect(16, 56, 69, 8));
    outputEdit_ = new QLineEdit(this);
    outputEdit_->setGeometry(du.Rect(16, 66, 227, 14));
    outputEdit_->setReadOnly(true);

    // Folder choosers of the installation's layout; the dialog keeps them hidden.
    const auto chooser = [this, &du](int y, QLineEdit* edit, const QString& title) {
        auto* button = new QPushButton(QStringLiteral("<<<"), this);
        button->setGeometry(du.Rect(255, y, 34, 14));
        button->setAutoDefault(false);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, edit, title] {
            edit->setText(QFileDialog::getExistingDirectory(this, title, QStringLiteral("/")));
        });
    };
    chooser(37, tempEdit_, QStringLiteral("Bitte wählen Sie ein TEMP Verzeichnis aus"));
    chooser(66, outputEdit_, QStringLiteral("Bitte wählen Sie ein Ausgabe Verzeichnis aus"));

    euDdd_ = new QCheckBox(QStringLiteral("EU (ddd)"), this);
    euDdd_->setGeometry(du.Rect(69, 99, 44, 10));

    LoadSettings(true);
}

CSettings::~CSettings() {
    std::error_code ec;
    if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ec);
}

void CSettings::ApplyScan(std::vector<CComPortProperties> found) {
    foundPorts_ = std::move(found);
    portList_ = platform::FilterPorts(foundPorts_, platform::AnyAdapterSetting());
}

void CSettings::LoadSettings(bool scan) {
    if (scan) ApplyScan(platform::SearchPorts().value_or(std::vector<CComPortProperties>{}));
    if (!tempFolder_.empty()) platform::CreateFolderPath(tempFolder_);
    outputFolder_ = ReadFolderText(kTachographKey, "ContainerPath");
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

int CSettings::exec() {
    LoadSettings(true);
    FillPortBox();
    tempEdit_->setText(QString::fromStdString(tempFolder_));
    outputEdit_->setText(QString::fromStdString(outputFolder_));
    euDdd_->setEnabled(false);
    euDdd_->setChecked(outputType_ == "DDD");
    return QDialog::exec();
}

}  // namespace corvane::app
