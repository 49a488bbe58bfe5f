#include "runs/CardReadingRun.h"

#include <QMessageBox>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialog/CGKDLDlg.h"
#include "files/CSystem.h"
#include "hook/ArchiveDownload.h"
#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"
#include "platform/process/Process.h"
#include "platform/registry/RegistryStore.h"
#include "RunOutcome.h"
#include "runs/CardData.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

using engine::kExitCardNotRead;

namespace fs = std::filesystem;

constexpr const char* kCardReaderKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-CardReader";

// A program installed with the station: beside the running program, else in
// the installation's program folder, else the bare name for $PATH.
std::string InstalledProgram(const std::string& name) {
    std::error_code ec;
    for (const fs::path& folder : {fs::read_symlink("/proc/self/exe", ec).parent_path(), fs::path(CORVANE_INSTALL_BINDIR)}) {
        const fs::path candidate = folder / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return name;
}

// The file itself, never what a link at its place points to.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::vector<std::uint8_t> data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return data;
    std::uint8_t chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) data.insert(data.end(), chunk, chunk + n);
    ::close(fd);
    return data;
}

// A folder of this run's own (mode 0700) for the card-reader program's
// files, so that nobody else can put anything at their fixed names.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = platform::TempFolder() + "corvane-card-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // With "/" at the end; "" when it could not be made.
    std::string Path() const { return path_.empty() ? path_ : path_ + "/"; }

private:
    std::string path_;
};

void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The card-reader program's path: nullopt when its key can neither be read
// nor created; the installed corvane-cardreader when the value is missing.
std::optional<std::string> CardReaderExe() {
    try {
        const auto store = platform::RegistryStore::Default();
        if (!store.KeyExists(kCardReaderKey) && !store.CanWrite()) return std::nullopt;
        if (auto exe = store.GetString(kCardReaderKey, "ExeName")) return exe;
        return InstalledProgram("corvane-cardreader");
    } catch (const platform::RegistryError&) {
        return std::nullopt;
    }
}

std::vector<QString> CardReaderError(int code) {
    QString reason;
    switch (code) {
        case -1: reason = QStringLiteral("Unbekannter Fehler"); break;
        case -2: reason = QStringLiteral("Eine andere Instanz benutzt den Kartenleser."); break;
        case -3: reason = QStringLiteral("Die Karte wurde vorzeitig entzogen"); break;
        default: break;
    }
    std::vector<QString> lines = {QStringLiteral("Fehler beim lesen der Karte."), QString(), reason};
    if (code == -3) lines.push_back(QStringLiteral("oder der Kontakt zur Karte ging verloren."));
    return lines;
}

// The target of /F:: an absolute path as it is, else the name in the output folder.
std::string CardTarget(const std::string& given, const std::string& out) {
    if (given.empty()) return {};
    if (given.front() == '/') return given;
    const auto parts = platform::SplitPath(given);
    return out + parts.name + parts.extension;
}

}  // namespace

int StartAndWait(const std::vector<std::string>& argv, CGKDLDlg& dialog) {
    auto process = platform::Process::Start(argv);
    if (!process.Started()) {
        dialog.Notify(QString(), QStringLiteral("Fehler beim Starten des Programmes \r\n%1\r\naufgetreten.")
                                     .arg(QString::fromStdString(argv.front())));
        return 0;
    }
    const auto result = process.Wait();
    return result.outcome == platform::ProcessResult::Outcome::Exited ? SignedExitCode(result.exitCode) : 0;
}

std::vector<fs::path> MoveDownloadFiles(const std::string& folder, const std::string& target) {
    std::vector<fs::path> moved;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".ddd" || !entry.is_regular_file(ec)) continue;
        const fs::path to = fs::path(target) / entry.path().filename();
        fs::rename(entry.path(), to, ec);
        if (ec && fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, ec)) fs::remove(entry.path(), ec);
        if (!ec) moved.push_back(to);
    }
    return moved;
}

int RunCardReading(CGKDLDlg& dialog) {
    dialog.ClearOutput();
    dialog.SetRunKind(1);
    CSettings& settings = dialog.Settings();
    const std::string out = platform::WithTrailingSlash(settings.OutputFolder());
    const std::string target = CardTarget(dialog.Command().cardTarget, out);
    dialog.SetRunButtonsEnabled(false);

    const PrivateFolder temp;
    std::vector<fs::path> downloadFiles;
    const std::string cardData = temp.Path() + "CARDDownload.tmp";
    const std::string packagerInput = out + "CardDownload.temp";
    const int code = [&] {
        const auto exe = CardReaderExe();
        if (!exe || temp.Path().empty()) return int(kExitCardNotRead);
        Remove(cardData);
        // The output folder goes without its trailing "/"; 3 asks for download files.
        const std::string outArg = out.size() > 1 ? out.substr(0, out.size() - 1) : out;
        platform::ProcessOptions options;
        options.environment = {{"TMPDIR", temp.Path()}};
        auto reader = platform::Process::Start(
            {*exe, "/L:5", settings.OutputType() == "DDD" ? "/S:3" : "/S:1", "/F:" + outArg}, options);
        if (exe->empty() || !reader.Started()) {
            if (dialog.Unattended())
                dialog.Report({QStringLiteral("NoCardReaderExe")});
            else
                QMessageBox::critical(&dialog, QStringLiteral("Fehler"), QStringLiteral("NoCardReaderExe"));
            return int(kExitCardNotRead);
        }
        const auto ended = reader.Wait();
        if (ended.outcome == platform::ProcessResult::Outcome::Exited && SignedExitCode(ended.exitCode) < 0) {
            const auto lines = CardReaderError(SignedExitCode(ended.exitCode));
            dialog.ClearOutput();
            for (const QString& line : lines) dialog.AppendOutputLine(line);
            if (dialog.Unattended()) dialog.Report(lines);
            return int(kExitCardNotRead);
        }
        if (out.empty()) return int(engine::kExitFilesNotWritten);  // no output folder: nothing can be filed
        const std::string eu = out + "EU/";
        platform::CreateFolderPath(eu);
        downloadFiles = MoveDownloadFiles(out, eu);
        std::error_code ec;
        if (!fs::exists(cardData, ec)) {
            const std::vector<QString> lines = {QStringLiteral("Fehler beim lesen der Karte.")};
            if (dialog.Unattended()) dialog.Report(lines);
            return int(kExitCardNotRead);
        }

        std::string message;
        int copied = 0;
        if (!target.empty()) {
            copied = CheckedFileCopy(cardData, target, message);
        } else {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            const auto data = ReadAll(cardData);
            const bool encrypted = IsEncryptedCardData(data);
            HolderNames names;
            if (!encrypted) names = ReadHolderNames(data);
            if (encrypted || names.surname.empty() || names.firstNames.empty()) {
                Remove(packagerInput);
                CheckedFileCopy(cardData, packagerInput, message);
                if (StartAndWait({InstalledProgram("CardPackager"), "/F=" + packagerInput}, dialog) == 1)
                    return int(engine::kExitAllFiled);
                dialog.Notify(QStringLiteral("INFO"), QStringLiteral("Fehler beim lesen der Karte."));
                return int(engine::kExitFilesNotWritten);
            }
            copied = CheckedFileCopy(cardData, ContainerFileName(out, names, local), message);
        }
        Remove(cardData);
        if (copied > 0) return int(engine::kExitAllFiled);
        // The card was read, its container could not be written.
        std::vector<QString> lines;
        for (const auto& piece : SplitText(message, "\r\n")) lines.push_back(QString::fromStdString(piece));
        for (const QString& line : lines) dialog.AppendOutputLine(line);
        if (dialog.Unattended()) dialog.Report(lines);
        return int(engine::kExitFilesNotWritten);
    }();

    if (code == int(engine::kExitAllFiled) && !downloadFiles.empty())  // into the depot archive; the files stay either way
        if (const auto archived = archive::ArchiveDownload(downloadFiles); !archived.ok) {
            dialog.AppendOutputLine(QString::fromStdString(archived.text));
            if (dialog.Unattended()) dialog.Report({QString::fromStdString(archived.text)});
        }
    dialog.SetRunButtonsEnabled(true);
    Remove(cardData);
    if (!out.empty()) Remove(packagerInput);
    const std::string report = out + "InfoOut.txt";
    std::error_code ec;
    if (!out.empty() && fs::exists(report, ec)) {
        const auto content = ReadAll(report);
        for (const auto& line : ResultReportLines(std::string(content.begin(), content.end()), out + "EU/"))
            dialog.AppendOutputLine(QString::fromStdString(line));
        Remove(report);
    }
    return code;
}

}  // namespace corvane::app
