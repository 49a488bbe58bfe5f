// Joining TREP files into raw download files named after the driver or the
// vehicle and the VU's clock.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "Engine.h"
#include "TrepFileReader.h"
#include "platform/files/NoReplace.h"

namespace corvane::engine {
namespace {

// Letters, digits and "_" only, at most 127 characters.
std::string ReduceName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (keep && out.size() < 127) out.push_back(c);
    }
    return out;
}

std::string RawName(const char* prefix, const std::string& name, std::uint32_t time, int gen) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s%s_%i_%08X.%d", prefix, name.c_str(), 0, time, gen);
    return buf;
}

// "BAB123_0_6553F100.1" -> "BAB123_0_6553F100_incomplete.1": the mark goes
// on to the names of the converted files.
std::filesystem::path MarkedIncomplete(const std::filesystem::path& raw) {
    return raw.parent_path() / (raw.stem().string() + kIncompleteMark + raw.extension().string());
}

}  // namespace

std::string Engine::ReadDriverName() {
    auto data = ReadFileStart(TrepPath(6), 1 << 20);
    if (!data) return {};
    // The card's identification: surname and first names behind the card
    // identification and their code-page bytes.
    auto identification = CardElement(*data, 2, 0x0520, 0);
    if (!identification || identification->size() < 137) return {};
    return TrimField(identification->data() + 66, 35) + "_" + TrimField(identification->data() + 102, 35);
}

// Joins the TREP files into a file beside raw that takes raw's name only
// when complete, so that a full disk leaves no cut file that looks like a
// download; a raw file of the same name (one whose conversion failed) is
// never replaced: the new one gets the next free number (Platform's
// numbered names), and `raw` the name it got. Missing TREP files are left out.
int Engine::Assemble(std::filesystem::path& raw, const std::vector<int>& treps) {
    if (raw.empty()) return -1;
    auto part = raw;
    part += ".part";
    int result = 0;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            NoteWriteFailure(part, errno);
            return -2;
        }
        int error = 0;
        for (int trep : treps) {
            std::ifstream in(TrepPath(trep), std::ios::binary);
            if (!in) continue;
            errno = 0;
            out << in.rdbuf();
            if (!out) {
                error = errno;
                break;
            }
        }
        if (!error) {
            errno = 0;
            out.close();
            if (out.fail()) error = errno;
        }
        if (!out) {
            result = -3;
            NoteWriteFailure(part, error ? error : EIO);
        }
    }
    std::filesystem::path placed;
    if (result == 0) {
        if (const int error = platform::MoveToFreeName(part, raw, placed); error != 0) {
            NoteWriteFailure(raw, error);
            result = -3;
        }
    }
    if (result != 0) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return result;
    }
    raw = placed;
    return 0;
}

// One raw file from the TREPs of blocks (request bit, TREP), when the TREP
// the file cannot do without (the first: the card's data or the overview)
// came. Bits of `requested` without their TREP are missing.
void Engine::File(const std::filesystem::path& raw, std::uint32_t requested,
                  const std::vector<std::pair<std::uint32_t, int>>& blocks) {
    RawFile file{raw, requested, 0, false};
    std::vector<int> treps;
    std::error_code ec;
    for (auto [bit, trep] : blocks) {
        const auto size = std::filesystem::file_size(TrepPath(trep), ec);
        if (!ec && size > 0) treps.push_back(trep);
        else file.missing |= bit & requested;
    }
    const int first = blocks.front().second;
    if (treps.empty() || treps.front() != first) {
        // Without it the file is none our readers could open.
        file.missing = requested;
        log_.Log("%s(): %s not made: no data\r\n", "MakeDownloadFiles", raw.c_str());
    } else {
        if (file.missing) file.path = MarkedIncomplete(raw);
        const int result = Assemble(file.path, treps);
        file.written = result == 0;
        if (!file.written) writeFailed_ = true;
        log_.Log("##%s - ret=%i##\r\n", file.path.c_str(), result);
    }
    rawFiles_.push_back(std::move(file));
}

void Engine::MakeDownloadFiles() {
    Report(Progress::Phase::Filing);
    const int g = vuGen_ == 1 ? 0 : vuGen_ * 10;
    const auto folder = host_.OutputFolder();
    auto overviewTime = [&] { return std::filesystem::exists(TrepPath(g + 1)) ? GetCurrentDateTime() : 0u; };

    if (reqTpFlags_ & kDriverCard) {
        std::string name = ReadDriverName();
        if (name.empty()) name = "UnknownDriverName";
        File(folder / RawName("", ReduceName(name), overviewTime(), vuGen_), kDriverCard, {{kDriverCard, 6}});
    }
    if (reqTpFlags_ & kStandardData) {
        std::string name = GetVehicleNbr();
        if (name.empty()) name = "UnknownVehicleNumber";
        File(folder / RawName("", ReduceName(name), GetCurrentDateTime(), vuGen_), reqTpFlags_ & kVuData & ~kSpecialData,
             {{kOverview, g + 1}, {kDetailedSpeed, vuGen_ == 1 ? 4 : 24}, {kEventsFaults, g + 3},
              {kTechnicalData, g + 5}, {kActivities, g + 2}});
    }
    if (reqTpFlags_ & kSpecialData) {
        std::string name = GetVehicleNbr();
        if (name.empty()) name = "UnknownSiemensVehicleNumber";
        std::vector<std::pair<std::uint32_t, int>> blocks{{kOverview, g + 1}};
        for (int trep = 11; trep <= 19; ++trep) blocks.emplace_back(0x400u << (trep - 11), trep);
        File(folder / RawName("Siemens_", ReduceName(name), GetCurrentDateTime(), vuGen_),
             reqTpFlags_ & (kSpecialData | kOverview), blocks);
    }
}

}  // namespace corvane::engine
