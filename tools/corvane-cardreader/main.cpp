// corvane-cardreader: downloads a tachograph card in a PC/SC card reader.
//
// Started by the station: corvane-cardreader /L:level /S:3|1 /F:folder
//   leaves the card data container "CARDDownload.tmp" in the temporary
//   folder and, for /S:3, the download file (".ddd") in the folder. Exit
//   codes: 0 done, -2 another program holds the reader, -3 card removed or
//   contact lost, -1 anything else.
// For a user: corvane-cardreader [--reader NAME] [--wait SECONDS] --out DIR
//   writes the download file into DIR (beside, never over, a file of the
//   same name) and prints its path; --list prints the readers; --archive
//   hands the file to corvane-archive. With --watch it reads every card put
//   into the reader (or every reader) until it is stopped, one line per card.
// A card that does not answer a command within --command-timeout seconds
// (default 20) ends the run with -3; a card whose files do not have the
// lengths of its card type is neither filed nor marked as downloaded (-1).
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CardDownload.h"
#include "CardError.h"
#include "CardFiling.h"
#include "Watch.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/Folders.h"
#include "values/TachoError.h"
#include "../StandardOptions.h"

namespace {

using namespace cardreader;

constexpr const char* kUsage =
    "usage: corvane-cardreader [--reader NAME] [--wait SECONDS] [--command-timeout SECONDS] --out DIR [--archive[=DB]]\n"
    "       corvane-cardreader --watch [--reader NAME] [--command-timeout SECONDS] --out DIR [--archive[=DB]]\n"
    "       corvane-cardreader --list\n"
    "       corvane-cardreader /L:LEVEL /S:3|1 /F:FOLDER\n";

struct Options {
    bool station = false;
    bool list = false;
    bool watch = false;
    bool archive = false;
    std::string database;  // --archive=DB
    std::string reader;
    int waitSeconds = 0;
    int commandTimeout = 20;  // seconds one card command may take
    std::string out;        // folder of the download file
    bool writeDownload = true;
    int securityLevel = 5;  // of the container's information record
};

int Number(const std::string& text, const std::string& option) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0) throw std::invalid_argument(option + " takes a number, not \"" + text + "\"");
    return value;
}

Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a.rfind("/L:", 0) == 0) {
            o.station = true;
            o.securityLevel = Number(a.substr(3), "/L:");
        } else if (a.rfind("/S:", 0) == 0) {
            o.station = true;
            o.writeDownload = Number(a.substr(3), "/S:") == 3;
        } else if (a.rfind("/F:", 0) == 0) {
            o.station = true;
            o.out = a.substr(3);
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--archive") {
            o.archive = true;
        } else if (a.rfind("--archive=", 0) == 0) {
            o.archive = true;
            o.database = a.substr(10);
            if (o.database.empty()) throw std::invalid_argument("--archive= needs a database");
        } else if (a == "--reader") {
            o.reader = value();
        } else if (a == "--wait") {
            o.waitSeconds = Number(value(), a);
        } else if (a == "--command-timeout") {
            o.commandTimeout = Number(value(), a);
            if (o.commandTimeout == 0) throw std::invalid_argument("--command-timeout takes at least 1 second");
        } else if (a == "--out") {
            o.out = value();
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\"");
        }
    }
    if (o.station && (o.watch || o.archive)) throw std::invalid_argument("/L:, /S: and /F: read one card for the station");
    if (o.station) {
        if (o.waitSeconds == 0) o.waitSeconds = 30;  // the user may still be inserting the card
    } else if (!o.list && o.out.empty()) {
        throw std::invalid_argument("--out DIR is required");
    }
    return o;
}

// Progress on standard error: one line updated in place on a terminal,
// otherwise a line per EF once it has been read.
class ProgressLine {
public:
    ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { Finish(); }

    void Show(const DownloadProgress& p) {
        if (!terminal_ && last_ && last_->fid != p.fid) Print(*last_, '\n');
        last_ = p;
        if (terminal_) Print(p, '\r');
    }
    void Finish() {
        if (last_) Print(*last_, '\n');
        last_.reset();
    }

private:
    static void Print(const DownloadProgress& p, char end) {
        std::fprintf(stderr, "%sreading %s%s%s (%04X): %zu bytes, %zu in all%c", end == '\r' ? "\033[K" : "",
                     p.application.c_str(), p.application.empty() ? "" : "/", p.file.c_str(), p.fid, p.fileBytes,
                     p.totalBytes, end);
    }

    bool terminal_;
    std::optional<DownloadProgress> last_;
};

std::string Folder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void Write(const std::string& path, const VYTachoData::Bytes& bytes) {
    const int error = corvane::platform::ReplaceFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (error) throw std::system_error(error, std::generic_category(), "cannot write " + path);
}

// Called from the watchdog's thread while the main thread hangs in the
// PC/SC library: report and end at once; nothing has been filed yet.
[[noreturn]] void CardSilent(const std::string& command, int seconds) {
    const std::string text = "\ncorvane-cardreader: the card did not answer " + command + " within " +
                             std::to_string(seconds) + " s (card or reader not responding)\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
    ::_exit(ExitCodeOf(Failure::Removed));
}

int Run(const Options& o) {
    if (o.watch) return Watch({o.reader, o.out, o.commandTimeout, o.archive, o.database});
    PcscContext pcsc;
    if (o.list) {
        for (const auto& name : pcsc.Readers()) std::cout << name << "\n";
        return 0;
    }
    const std::string reader = pcsc.WaitForCard(o.reader, std::chrono::seconds(o.waitSeconds));
    std::fprintf(stderr, "reading the card in \"%s\"\n", reader.c_str());
    // Before the card, so that it outlives the card's last command.
    CommandWatchdog watchdog(std::chrono::seconds(o.commandTimeout),
                             [seconds = o.commandTimeout](const std::string& command) { CardSilent(command, seconds); });
    PcscCard card = pcsc.Connect(reader);
    card.Watch(&watchdog);
    ProgressLine progress;
    DownloadOptions options;
    options.progress = [&progress](const DownloadProgress& p) { progress.Show(p); };
    options.markDownloaded = false;  // once the data is filed
    const CardImage image = DownloadCard(card, options);
    progress.Finish();

    // Files appear whole or not at all: each is written aside and renamed.
    const FiledCard filed = FileCard(CardFile(image), o.securityLevel, std::time(nullptr));
    const std::string download = Folder(o.out) + filed.stem + ".ddd";
    if (o.writeDownload) corvane::platform::CreateFolderPath(o.out);
    std::string written;
    if (o.station) {
        if (o.writeDownload) WriteNewFile(download, filed.download);
        Write(corvane::platform::TempFolder() + "CARDDownload.tmp", filed.container);
    } else {
        written = WriteNewFile(download, filed.download).string();
        std::cout << written << std::endl;
    }
    // Filed: now the card may say that it was downloaded.
    NoteDownload(card, image);
    std::fprintf(stderr, "%zu commands, %zu bytes sent, %zu bytes received\n", card.Count().commands,
                 card.Count().bytesSent, card.Count().bytesReceived);
    if (o.archive)
        if (const auto failed = ArchiveFile(written, o.database)) {
            std::cerr << "corvane-cardreader: filed but not archived: " << *failed << "\n";
            return -1;
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = corvane::tools::AnswerStandardOption(argc, argv, "corvane-cardreader", kUsage, CORVANE_VERSION))
        return *answered;
    Options options;
    try {
        options = Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "corvane-cardreader: " << e.what() << "\n" << kUsage;
        return 2;
    }
    try {
        return Run(options);
    } catch (const CardError& e) {
        std::cerr << "\ncorvane-cardreader: " << e.what() << "\n";
        return ExitCodeOf(e.failure());
    } catch (const std::exception& e) {
        std::cerr << "\ncorvane-cardreader: " << e.what() << "\n";
        return -1;
    }
}
