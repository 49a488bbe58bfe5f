// Joining TREP files into raw download files named after the driver or the
// vehicle and the VU's clock.
#include <cstring>
#include <fstream>

#include "Engine.h"
#include "TrepFileReader.h"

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

int Engine::Assemble(const std::filesystem::path& raw, const std::vector<int>& treps) {
    if (raw.empty()) return -1;
    std::ofstream out(raw, std::ios::binary | std::ios::trunc);
    if (!out) return -2;
    int result = 0;
    for (int trep : treps) {
        std::ifstream in(TrepPath(trep), std::ios::binary);
        if (!in) continue;
        char chunk[512];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            if (!out.write(chunk, in.gcount())) {
                result = -3;
                out.clear();
                break;
            }
        }
    }
    out.close();
    return out.fail() ? -3 : result;
}

void Engine::MakeDownloadFiles() {
    const int g = vuGen_ == 1 ? 0 : vuGen_ * 10;
    const auto folder = host_.OutputFolder();
    auto announce = [&](const std::filesystem::path& raw, const std::vector<int>& treps) {
        int result = Assemble(raw, treps);
        log_.Log("##%s - ret=%i##\r\n", raw.c_str(), result);
    };
    auto overviewTime = [&] { return std::filesystem::exists(TrepPath(g + 1)) ? GetCurrentDateTime() : 0u; };

    if (cardResult_ == 0 && (reqTpFlags_ & kDriverCard)) {
        std::string name = ReadDriverName();
        if (name.empty()) name = "UnknownDriverName";
        announce(folder / RawName("", ReduceName(name), overviewTime(), vuGen_), {6});
    }
    if (reqTpFlags_ & kStandardData) {
        std::string name = GetVehicleNbr();
        if (name.empty()) name = "UnknownVehicleNumber";
        announce(folder / RawName("", ReduceName(name), GetCurrentDateTime(), vuGen_),
                 {g + 1, vuGen_ == 1 ? 4 : 24, g + 3, g + 5, g + 2});
    }
    if (reqTpFlags_ & kSpecialData) {
        std::string name = GetVehicleNbr();
        if (name.empty()) name = "UnknownSiemensVehicleNumber";
        announce(folder / RawName("Siemens_", ReduceName(name), GetCurrentDateTime(), vuGen_),
                 {g + 1, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    }
}

}  // namespace corvane::engine
