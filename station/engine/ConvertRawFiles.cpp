#include "ConvertRawFiles.h"

#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/files/AtomicFile.h"

namespace corvane::engine {
namespace {

namespace fs = std::filesystem;

// The whole file or nothing: a reader never finds a cut one.
std::string WriteFile(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
    const int error = platform::ReplaceFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes), count));
    return error == 0 ? std::string() : "cannot write " + path.string() + ": " + std::strerror(error);
}

// "<folder>/<stem>_Temp<ext>"
fs::path WorkCopy(const fs::path& raw) {
    return raw.parent_path() / (raw.stem().string() + "_Temp" + raw.extension().string());
}

}  // namespace

ConvertedFiles ConvertRawFiles(const std::vector<fs::path>& rawFiles, const HandoffFunction& handoff) {
    ConvertedFiles out;
    std::error_code ec;
    for (const auto& raw : rawFiles) {
        if (!fs::exists(raw, ec)) continue;
        // The work copy keeps the raw file intact whatever the conversion does.
        const auto work = WorkCopy(raw);
        fs::remove(work, ec);
        const bool copied = fs::copy_file(raw, work, ec);
        std::vector<std::uint8_t> data, container;
        std::size_t size = 0;
        bool read = false;
        if (copied) {
            std::ifstream in(work, std::ios::binary | std::ios::ate);
            size = in ? static_cast<std::size_t>(in.tellg()) : 0;
            if (size > 0 && size <= UINT32_MAX / 2) {
                data.resize(2 * size);
                container.resize(2 * size);
                in.seekg(0);
                read = static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)));
            }
        }
        fs::remove(work, ec);
        if (!copied) {
            out.errors.push_back("cannot copy " + raw.string() + " for conversion: " + ec.message());
            continue;
        }
        if (!read) continue;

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
        std::string error = WriteFile(converted.dlc, container.data(), containerLength);
        if (!error.empty()) {
            out.errors.push_back(std::move(error));
            converted.dlc.clear();
        }
        error = WriteFile(converted.ddd, data.data(), dddLength);
        if (!error.empty()) {
            out.errors.push_back(std::move(error));
            converted.ddd.clear();
        }
        // The raw file is the only copy of the download until both are written.
        if (!converted.dlc.empty() && !converted.ddd.empty()) fs::remove(raw, ec);
        out.files.push_back(std::move(converted));
    }
    return out;
}

}  // namespace corvane::engine
