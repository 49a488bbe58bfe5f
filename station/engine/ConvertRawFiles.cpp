#include "ConvertRawFiles.h"

#include <fstream>
#include <system_error>

namespace corvane::engine {
namespace {

bool WriteFile(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count)) && out.flush();
}

// "<folder>/<stem>_Temp<ext>"
std::filesystem::path WorkCopy(const std::filesystem::path& raw) {
    return raw.parent_path() / (raw.stem().string() + "_Temp" + raw.extension().string());
}

}  // namespace

ConvertedFiles ConvertRawFiles(const std::vector<std::filesystem::path>& rawFiles, const HandoffFunction& handoff) {
    ConvertedFiles out;
    std::error_code ec;
    for (const auto& raw : rawFiles) {
        if (!std::filesystem::exists(raw, ec)) continue;
        // The work copy keeps the raw file intact whatever the conversion does.
        const auto work = WorkCopy(raw);
        std::filesystem::remove(work, ec);
        if (!std::filesystem::copy_file(raw, work, ec)) continue;
        std::ifstream in(work, std::ios::binary | std::ios::ate);
        if (!in) continue;
        const auto size = static_cast<std::size_t>(in.tellg());
        if (size == 0 || size > UINT32_MAX / 2) continue;
        std::vector<std::uint8_t> data(2 * size), container(2 * size);
        in.seekg(0);
        const bool read = static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)));
        in.close();
        std::filesystem::remove(work, ec);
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
        const auto ddd = folder / "EU" / (std::string(name) + ".ddd");
        const auto dlc = folder / (std::string(name) + ".dlc");
        std::filesystem::remove(ddd, ec);
        std::filesystem::remove(dlc, ec);
        if (WriteFile(dlc, container.data(), containerLength)) out.dlc.push_back(dlc);
        if (WriteFile(ddd, data.data(), dddLength)) out.ddd.push_back(ddd);
        std::filesystem::remove(raw, ec);
    }
    return out;
}

}  // namespace corvane::engine
