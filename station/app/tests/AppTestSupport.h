#pragma once
// Shared pieces of the station's tests: a private folder and registry per
// test, and a watcher that answers the modal dialogs the program opens.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::app::test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A folder of its own and a registry file in it ($CORVANE_REGISTRY).
class Sandbox {
public:
    Sandbox() {
        root_ = fs::path(dir_.path().toStdString());
        qputenv("CORVANE_REGISTRY", Registry().string().c_str());
    }
    ~Sandbox() { qunsetenv("CORVANE_REGISTRY"); }

    const fs::path& Root() const { return root_; }
    fs::path Registry() const { return root_ / "registry.reg"; }
    // Lines after the header, e.g. "[HKEY_LOCAL_MACHINE\\Software\\...]".
    void SetRegistry(const std::string& body) const {
        WriteText(Registry(), "Windows Registry Editor Version 5.00\r\n\r\n" + body);
    }
    std::string RegistryText() const { return ReadText(Registry()); }

private:
    QTemporaryDir dir_;
    fs::path root_;
};

// "/" ending, as a registry string value ("\\" stays as written).
inline std::string RegValue(const std::string& name, const std::string& text) {
    return "\"" + name + "\"=\"" + text + "\"\r\n";
}

struct SeenDialog {
    QString kind;  // "message" or "settings"
    QString title;
    QString text;
};

// Closes every modal dialog as soon as it shows and records what it said.
class ModalWatcher {
public:
    ModalWatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    const std::vector<SeenDialog>& Seen() const { return seen_; }

private:
    void Poll() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen_.push_back({QStringLiteral("message"), box->windowTitle(), box->text()});
            box->accept();
        } else {
            seen_.push_back({QStringLiteral("settings"), modal->windowTitle(), {}});
            modal->accept();
        }
    }
    QTimer timer_;
    std::vector<SeenDialog> seen_;
};

}  // namespace corvane::app::test
