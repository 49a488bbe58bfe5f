/*
 * Runs one card read. It finds the card-reader program, starts it with a private temporary folder,
 * and waits for it. It then files the card data it left behind as a container, and as a paired
 * download file when asked, under names from the card holder or from the /F: target. Download
 * files already in the output folder before the run, and unpaired ones of this run, are moved into
 * "EU/". Data that gives no usable names goes to CardPackager instead. Failures end up in the
 * output list, and in a message box or a report when unattended. Full success archives the
 * download file, and the reader's InfoOut.txt report is shown and removed.
 */
#include "runs/CardReadingRun.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialog/CGKDLDlg.h"
#include "files/CSystem.h"
#include "platform/files/NoReplace.h"
#include "hook/ArchiveDownload.h"
#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"
#include "platform/process/Process.h"
#include "platform/registry/RegistryStore.h"
#include "RunOutcome.h"
#include "runs/CardData.h"
#include "runs/CardPlacement.h"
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
    // If /proc/self/exe cannot be read, its parent path is empty and that candidate is skipped. A
    // candidate must be an executable regular file.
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
    // O_NOFOLLOW makes a link at the path fail to open, which gives empty data. A read error ends
    // the loop, keeping what was read so far.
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
        // mkdtemp creates the folder with mode 0700 and fills in the X's. On failure path_ stays
        // empty, and the run treats the card as not read.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        // Removes the folder with everything the reader program left in it, also when the run
        // ended early.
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
        // Without the key, and without the right to create it, there is no card reader. A key with
        // no ExeName value falls back to the installed program.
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
        // Only codes −1 to −3 have a reason. Any other code keeps the heading and an empty reason
        // line.
        case -1: reason = QCoreApplication::translate("CardReadingRun", "Unbekannter Fehler"); break;
        case -2: reason = QCoreApplication::translate("CardReadingRun", "Eine andere Instanz benutzt den Kartenleser."); break;
        case -3: reason = QCoreApplication::translate("CardReadingRun", "Die Karte wurde vorzeitig entzogen"); break;
        default: break;
    }
    std::vector<QString> lines = {QCoreApplication::translate("CardReadingRun", "Fehler beim lesen der Karte."), QString(), reason};
    if (code == -3) lines.push_back(QCoreApplication::translate("CardReadingRun", "oder der Kontakt zur Karte ging verloren."));
    return lines;
}

// The target of /F:: an absolute path as it is, else the name in the output folder.
std::string CardTarget(const std::string& given, const std::string& out) {
    if (given.empty()) return {};
    // A relative target loses its folders: "sub/x.dlc" becomes out + "x.dlc".
    if (given.front() == '/') return given;
    const auto parts = platform::SplitPath(given);
    return out + parts.name + parts.extension;
}

}  // namespace

int StartAndWait(const std::vector<std::string>& argv, CGKDLDlg& dialog) {
    auto process = platform::Process::Start(argv);
    if (!process.Started()) {
        dialog.Notify(QString(), QCoreApplication::translate("CardReadingRun", "Das Programm %1 konnte nicht gestartet werden: bitte prüfen, ob es installiert ist.")
                                     .arg(QString::fromStdString(argv.front())));
        // A program that did not start, or did not exit normally, gives 0, which no caller here
        // takes as success.
        return 0;
    }
    const auto result = process.Wait();
    return result.outcome == platform::ProcessResult::Outcome::Exited ? SignedExitCode(result.exitCode) : 0;
}

std::vector<fs::path> DownloadFilesIn(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        // The extension test ignores case. A folder that cannot be read gives an empty list.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".ddd" && entry.is_regular_file(ec)) found.push_back(entry.path());
    }
    // Sorted, so that the files are moved and reported in a fixed order.
    std::sort(found.begin(), found.end());
    return found;
}

void MoveDownloadFiles(const std::vector<fs::path>& files, const std::string& target) {
    for (const auto& file : files) {
        fs::path placed;
        if (platform::MoveToFreeName(file, fs::path(target) / file.filename(), placed) == 0) continue;
        // Another file system: a copy under a free name, then the original goes.
        const auto content = ReadAll(file.string());
        const CardFiles wanted{fs::path(target) / file.filename(), {}};
        CardFiles done;
        // If the copy fails, the original stays where it is. When no file system allows a move,
        // the file is kept in place.
        if (PlaceCardFiles(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()),
                           std::nullopt, wanted, done) == 0)
            Remove(file.string());
    }
}

int RunCardReading(CGKDLDlg& dialog) {
    dialog.ClearOutput();
    dialog.SetRunKind(1);
    CSettings& settings = dialog.Settings();
    const std::string out = platform::WithTrailingSlash(settings.OutputFolder());
    const std::string target = CardTarget(dialog.Command().cardTarget, out);
    // Download files are requested from the reader, and paired with the container, only when the
    // output type is "DDD".
    const bool downloadAsked = settings.OutputType() == "DDD";
    dialog.SetRunButtonsEnabled(false);

    const PrivateFolder temp;
    std::vector<fs::path> downloadFiles;
    // The reader writes its card data under the private folder given to it as TMPDIR. The
    // packager's input and the reader's report lie in the output folder.
    const std::string cardData = temp.Path() + "CARDDownload.tmp";
    const std::string packagerInput = out + "CardDownload.temp";
    const std::string eu = out + "EU/";
    // A failure: in the list, and in a box the user must close (standard error when unattended).
    const auto failed = [&dialog](const std::vector<QString>& lines) {
        QStringList text;
        for (const QString& line : lines) {
            dialog.AppendOutputLine(line);
            if (!line.isEmpty()) text << line;
        }
        dialog.ShowFailure(text.join(QLatin1Char(' ')));
        if (dialog.Unattended())
            dialog.Report(lines);
        else
            QMessageBox::warning(&dialog, QCoreApplication::translate("CardReadingRun", "Karte lesen"),
                                 text.join(QLatin1Char('\n')));
    };
    // The exit code of the read. Every return path inside yields it; the steps after it clean up
    // in all cases.
    const int code = [&] {
        const auto exe = CardReaderExe();
        // This return shows no message of its own.
        if (!exe || temp.Path().empty()) return int(kExitCardNotRead);
        Remove(cardData);
        // Download files in the output folder before the run are not this card's.
        const auto before = out.empty() ? std::vector<fs::path>{} : DownloadFilesIn(out);
        // The output folder goes without its trailing "/"; 3 asks for download files.
        const std::string outArg = out.size() > 1 ? out.substr(0, out.size() - 1) : out;
        platform::ProcessOptions options;
        // TMPDIR points the reader program's temporary files into the private folder, where
        // cardData is then looked for.
        options.environment = {{"TMPDIR", temp.Path()}};
        auto reader = platform::Process::Start({*exe, "/L:5", downloadAsked ? "/S:3" : "/S:1", "/F:" + outArg}, options);
        // An empty ExeName from the registry counts as a program that cannot be started.
        if (exe->empty() || !reader.Started()) {
            const QString text = QCoreApplication::translate(
                "CardReadingRun", "Das Kartenleseprogramm \"%1\" kann nicht gestartet werden: bitte in den "
                                  "Einstellungen prüfen oder corvane-cardreader installieren.")
                                     .arg(QString::fromStdString(*exe));
            if (dialog.Unattended())
                dialog.Report({text});
            else
                QMessageBox::critical(&dialog, QCoreApplication::translate("CardReadingRun", "Fehler"), text);
            return int(kExitCardNotRead);
        }
        const auto ended = reader.Wait();
        // Only a normal exit with a negative code is a reader error. A program ended by a signal
        // goes on to the check for card data.
        if (ended.outcome == platform::ProcessResult::Outcome::Exited && SignedExitCode(ended.exitCode) < 0) {
            const auto lines = CardReaderError(SignedExitCode(ended.exitCode));
            // The list is cleared, so that only the error lines remain in it.
            dialog.ClearOutput();
            failed(lines);
            return int(kExitCardNotRead);
        }
        if (out.empty()) return int(engine::kExitFilesNotWritten);  // no output folder: nothing can be filed
        platform::CreateFolderPath(eu);
        std::vector<fs::path> leftOver, ours;
        // Files that were there before the run are leftovers and go to "EU/" at once. The new ones
        // are candidates for pairing with this read's container.
        for (const auto& file : DownloadFilesIn(out))
            (std::find(before.begin(), before.end(), file) == before.end() ? ours : leftOver).push_back(file);
        MoveDownloadFiles(leftOver, eu);
        std::error_code ec;
        if (!fs::exists(cardData, ec)) {
            // Whatever the reader program showed stays the last word in the list.
            dialog.Notify(QCoreApplication::translate("CardReadingRun", "Karte lesen"),
                          QCoreApplication::translate("CardReadingRun", "Fehler beim lesen der Karte."));
            MoveDownloadFiles(ours, eu);
            return int(kExitCardNotRead);
        }

        const auto data = ReadAll(cardData);
        const bool encrypted = IsEncryptedCardData(data);
        const CardContent card = encrypted ? CardContent{} : ReadCardContent(data);
        std::string wanted;
        if (!target.empty()) {
            wanted = target;
        } else {
            // Unless a target is given, this read goes to CardPackager instead: encrypted data, no
            // surname, or neither a card file nor first names. An exit code of 1 from CardPackager
            // counts as all filed.
            if (encrypted || card.names.surname.empty() || (card.cardFile.empty() && card.names.firstNames.empty())) {
                MoveDownloadFiles(ours, eu);
                std::string message;
                Remove(packagerInput);
                CheckedFileCopy(cardData, packagerInput, message);
                if (StartAndWait({InstalledProgram("CardPackager"), "/F=" + packagerInput}, dialog) == 1)
                    return int(engine::kExitAllFiled);
                dialog.Notify(QStringLiteral("INFO"), QCoreApplication::translate("CardReadingRun", "Fehler beim lesen der Karte."));
                return int(engine::kExitFilesNotWritten);
            }
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            wanted = ContainerFileName(out, card.names, local);
        }
        // One download file of this read: the reader's, or else the card file
        // itself, so that no container is left without it.
        std::optional<std::string> download;
        // Exactly one new download file is paired. With none, the card file is used. Several, or
        // none asked, are all moved to "EU/" and none is paired.
        if (downloadAsked && ours.size() == 1) {
            const auto bytes = ReadAll(ours.front().string());
            download.emplace(bytes.begin(), bytes.end());
        } else if (downloadAsked && ours.empty() && !card.cardFile.empty()) {
            download.emplace(card.cardFile.begin(), card.cardFile.end());
        } else {
            MoveDownloadFiles(ours, eu);
            ours.clear();
        }
        const bool incomplete = !card.missing.empty();
        CardFiles wantedFiles{fs::path(wanted), {}};
        // The download is named after the container's stem, in the output folder's "EU/", also
        // when the container goes to another folder.
        if (download) wantedFiles.download = fs::path(eu) / (wantedFiles.container.stem().string() + ".ddd");
        if (incomplete) {
            // Missing EFs mark both names, so that the pair keeps one stem.
            wantedFiles.container = IncompleteName(wantedFiles.container);
            if (download) wantedFiles.download = IncompleteName(wantedFiles.download);
        }
        // The container's folder may differ from the output folder when /F: gave an absolute path.
        platform::CreateFolderPath(platform::WithTrailingSlash(wantedFiles.container.parent_path().string()));
        CardFiles placed;
        const int err = PlaceCardFiles(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                       download, wantedFiles, placed);
        if (err != 0) {
            // The new download files are kept in "EU/", so that they are not lost when the pair
            // cannot be written.
            MoveDownloadFiles(ours, eu);
            failed({QCoreApplication::translate("CardReadingRun",
                                                "Die Kartendaten konnten nicht nach %1 geschrieben werden: %2. "
                                                "Bitte Platz schaffen oder die Schreibrechte des Ordners prüfen "
                                                "und die Karte erneut lesen.")
                        .arg(QString::fromStdString(wantedFiles.container.parent_path().string()),
                             QString::fromLocal8Bit(std::strerror(err)))});
            return int(engine::kExitFilesNotWritten);
        }
        // A paired download file's content now lives in placed.download, so its source goes. In
        // every other case `ours` is already empty.
        for (const auto& file : ours) Remove(file.string());
        Remove(cardData);
        dialog.ProducedFile(placed.container);
        if (!placed.download.empty()) {
            dialog.ProducedFile(placed.download);
            downloadFiles.push_back(placed.download);
        }
        if (incomplete) {
            QStringList names;
            // FIDs are shown as four uppercase hex digits: 0x501 becomes "0501". The files are
            // filed, but the code still reports the card as not read.
            for (std::uint16_t fid : card.missing) names << QStringLiteral("%1").arg(fid, 4, 16, QLatin1Char('0')).toUpper();
            failed({QCoreApplication::translate("CardReadingRun",
                                                "Die Karte wurde unvollständig gelesen (es fehlen die EFs %1); "
                                                "die Dateien sind als unvollständig benannt. Bitte die Karte erneut lesen.")
                        .arg(names.join(QStringLiteral(", ")))});
        }
        // What was filed, also when it is incomplete.
        dialog.ShowResult({placed.container});
        return int(incomplete ? kExitCardNotRead : engine::kExitAllFiled);
    }();

    // Only a full success with a paired download file goes to the archive. An archive failure is
    // listed, and reported when unattended, without changing the code.
    if (code == int(engine::kExitAllFiled) && !downloadFiles.empty())  // into the depot archive; the files stay either way
        if (const auto archived = archive::ArchiveDownload(downloadFiles); !archived.ok) {
            dialog.AppendOutputLine(QString::fromStdString(archived.text));
            if (dialog.Unattended()) dialog.Report({QString::fromStdString(archived.text)});
        }
    dialog.SetRunButtonsEnabled(true);
    // The card data and the packager's input are removed on every path. The private folder's
    // destructor removes the rest.
    Remove(cardData);
    if (!out.empty()) Remove(packagerInput);
    const std::string report = out + "InfoOut.txt";
    std::error_code ec;
    if (!out.empty() && fs::exists(report, ec)) {
        const auto content = ReadAll(report);
        // The report's paths are shown as ResultReportLines builds them, and the report is then
        // removed, so that the next run does not show it again.
        for (const auto& line : ResultReportLines(std::string(content.begin(), content.end()), eu))
            dialog.AppendOutputLine(QString::fromStdString(line));
        Remove(report);
    }
    return code;
}

}  // namespace corvane::app
