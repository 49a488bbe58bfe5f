#include "ConvertRawFiles.h"

#include <cstring>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/NoReplace.h"

namespace corvane::engine {
namespace {

namespace fs = std::filesystem;

std::string_view Text(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes.data()), count};
}

// Both files of one download are written whole beside their places, then
// moved there together under the first sequence number free for both
// ("name.dlc" and "EU/name.ddd", else "name_2.dlc" and "EU/name_2.ddd", ...):
// an earlier download of the same name is never replaced, and a container
// never stands without its download file. An error text, or empty.
std::string Place(ConvertedFile& file, std::string_view container, std::string_view download) {
    fs::path dlcTemp, dddTemp;
    int error = platform::WriteTempBeside(file.dlc, container, dlcTemp);
    const fs::path* failed = &file.dlc;
    if (error == 0) {
        error = platform::WriteTempBeside(file.ddd, download, dddTemp);
        failed = &file.ddd;
        if (error != 0) ::unlink(dlcTemp.c_str());
    }
    if (error == 0) {
        std::vector<fs::path> placed;
        error = platform::MoveAllToFreeNames({{dlcTemp, file.dlc}, {dddTemp, file.ddd}}, placed);
        if (error == 0) {
            file.dlc = placed[0];
            file.ddd = placed[1];
            return {};
        }
        ::unlink(dlcTemp.c_str());
        ::unlink(dddTemp.c_str());
    }
    const std::string text = "cannot write " + failed->string() + ": " + std::strerror(error) +
                             "; the download stays in " + file.raw.string();
    file.dlc.clear();
    file.ddd.clear();
    return text;
}

}  // namespace

ConvertedFiles ConvertRawFiles(const std::vector<fs::path>& rawFiles, const HandoffFunction& handoff) {
    ConvertedFiles out;
    for (const auto& raw : rawFiles) {
        // The conversion works on a copy in memory: the raw file stays intact
        // whatever it does, and a full disk costs no copy of it.
        std::string bytes;
        if (const int error = platform::ReadWholeFile(raw, bytes); error != 0) {
            if (error != ENOENT) out.errors.push_back("cannot read " + raw.string() + ": " + std::strerror(error));
            continue;
        }
        const std::size_t size = bytes.size();
        if (size == 0 || size > UINT32_MAX / 2) continue;
        std::vector<std::uint8_t> data(2 * size), container(2 * size);
        std::memcpy(data.data(), bytes.data(), size);

        std::uint32_t containerLength = static_cast<std::uint32_t>(container.size());
        char name[1024] = {};
        const std::string fileName = raw.filename().string();
        const int result = handoff(fileName.c_str(), data.data(), static_cast<std::uint32_t>(size), container.data(),
                                   &containerLength, 5, name);
        if (result < 0) continue;
        // A converter that rewrote the data in place reports its new length.
        const std::size_t dddLength = result > 0 && static_cast<std::size_t>(result) <= size ? static_cast<std::size_t>(result) : size;
        name[sizeof name - 1] = '\0';
        if (containerLength > container.size()) continue;  // a broken converter must not make us read past the end

        const auto folder = raw.parent_path();
        ConvertedFile converted{raw, folder / (std::string(name) + ".dlc"), folder / "EU" / (std::string(name) + ".ddd")};
        if (std::string error = Place(converted, Text(container, containerLength), Text(data, dddLength)); !error.empty()) {
            out.errors.push_back(std::move(error));
        } else {
            // The raw file was the only copy of the download until both were placed.
            std::error_code ec;
            fs::remove(raw, ec);
        }
        out.files.push_back(std::move(converted));
    }
    return out;
}

}  // namespace corvane::engine
