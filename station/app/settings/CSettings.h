#pragma once
// The settings of the runs (temporary folder, output folder, output type,
// the serial ports a VU can be reached through) and the dialog that shows
// them. OK writes what the user changed (output folder, language) into the
// user's settings file; the temporary folder is the program's own.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/ports/CComPortProperties.h"

class QComboBox;
class QLineEdit;
class QCheckBox;

namespace corvane::app {

using platform::CComPortProperties;

class CSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCorvaneKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane";
    static constexpr const char* kTachographKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph";

    explicit CSettings(QWidget* parent = nullptr);
    ~CSettings() override;

    // Reads the folders and the output type again; with scan also searches
    // the ports and rebuilds the port list.
    void LoadSettings(bool scan);
    // The search button: a new search, unless the system knows no serial devices.
    void SearchAgain();

    const std::vector<std::string>& PortList() const { return portList_; }
    const std::vector<CComPortProperties>& FoundPorts() const { return foundPorts_; }
    const std::string& TempFolder() const { return tempFolder_; }
    const std::string& OutputFolder() const { return outputFolder_; }
    const std::string& OutputType() const { return outputType_; }
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int rate) { baudRate_ = rate; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillPortBox();
    void ApplyScan(std::vector<CComPortProperties> found);

    std::vector<std::string> portList_;
    std::vector<CComPortProperties> foundPorts_;
    std::string tempFolder_;
    std::string outputFolder_;
    std::string outputType_;
    int baudRate_ = 9600;

    QComboBox* portBox_;
    QLineEdit* tempEdit_;
    QLineEdit* outputEdit_;
    QComboBox* languageBox_;
    QCheckBox* euDdd_;
};

// A text value with "/" added when it is not empty; "" when missing.
std::string ReadFolderText(const char* key, const char* name);

}  // namespace corvane::app
