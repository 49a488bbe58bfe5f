/*
 * Copies stored downloads byte for byte into a folder, naming each by kind, UTC download time,
 * subject and hash, then writes a SHA256SUMS manifest that lists them. Every file is created
 * through WriteNew, which fails rather than overwrite, and each download's bytes are checked
 * against its SHA-256 before they are written.
 */
#include "store/Export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "index/FileFacts.h"

namespace corvane::archive {

namespace {

// Writes data to a new file; refuses to replace one.
void WriteNew(const std::filesystem::path& path, std::string_view data) {
    // O_EXCL makes open fail when the file already exists, so an export never overwrites anything
    // in dir.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(path.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            throw std::runtime_error(path.string() + ": " + std::strerror(error));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error(path.string() + ": " + std::strerror(errno));
}

}  // namespace

std::string ExportName(const DownloadRow& d) {
    // Only letters and digits of the subject reach the file name.
    std::string subject;
    for (char c : d.subject)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) subject += c;
    const std::time_t t = static_cast<std::time_t>(d.downloadTime);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M", &utc);
    return std::string(d.kind == "card" ? "C_" : "V_") + stamp + "_" + subject + "_" + d.sha256.substr(0, 8) + ".ddd";
}

std::vector<ExportedFile> ExportDownloads(Database& db, const std::vector<DownloadRow>& downloads, const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) throw std::runtime_error(dir.string() + ": " + error.message());
    std::vector<ExportedFile> files;
    std::string manifest;
    for (const DownloadRow& d : downloads) {
        const Bytes data = Content(db, d.sha256);
        if (Sha256Hex(data) != d.sha256) throw std::runtime_error("the stored bytes of " + d.sha256 + " do not match their SHA-256");
        const std::string name = ExportName(d);
        WriteNew(dir / name, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        files.push_back({name, d.sha256});
        // Two spaces between hash and name, the layout that sha256sum -c reads.
        manifest += d.sha256 + "  " + name + "\n";
    }
    // Written only after every copy has succeeded; an earlier failure throws before any manifest
    // exists.
    WriteNew(dir / "SHA256SUMS", manifest);
    return files;
}

}  // namespace corvane::archive
