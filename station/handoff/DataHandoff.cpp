/*
 * Turns a raw download buffer into what a caller stores. DataHandoff splits the buffer into blocks
 * and hands a lone TREP 06 block to ConvertCard, anything else to ConvertVu; each returns download
 * bytes, a container made by VYBridge::Convert, and a base name. The time, generation, special and
 * incomplete flags come from ParseRawName reading the raw file's name. Results go back through the
 * caller's buffers: the download over data, the container into container along with its length,
 * the file-safe name into name. The return value is the download length or a negative code from -1
 * to -5.
 */
#include "DataHandoff.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RawDownload.h"
#include "Engine.h"
#include "TrepFileReader.h"
#include "bridge/Convert.h"
#include "platform/paths/SafeFileName.h"
#include "values/DisplayText.h"
#include "vu2/VuBlocks.h"

namespace corvane::handoff {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the raw file's name tells: "<name>_0_<time>[_incomplete][_<n>].<gen>",
// special data with the prefix "Siemens_"; "_<n>" numbers a second raw file
// of the same name.
struct RawName {
    int generation = 1;
    std::uint32_t time = 0;
    bool special = false;
    bool incomplete = false;
};

// Example: "BAB123_0_6553F100.1" gives generation 1 and not special, with rest
// "BAB123_0_6553F100". Its last part has eight characters and so stays, and its last eight hex
// digits give time 0x6553F100. An extension other than a single digit 1 to 3 leaves generation 1.
RawName ParseRawName(const std::string& fileName) {
    RawName out;
    out.special = fileName.rfind("Siemens_", 0) == 0;
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) return out;
    if (dot + 2 == fileName.size() && fileName[dot + 1] >= '1' && fileName[dot + 1] <= '3')
        out.generation = fileName[dot + 1] - '0';
    std::string_view rest(fileName.data(), dot);
    // From the right: the sequence number (never eight characters, as the
    // time is), the mark, the time.
    auto last = [&] { return rest.substr(rest.rfind('_') + 1); };
    const auto isDigits = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The find guard is needed: without an underscore, rfind gives npos, npos + 1 wraps to 0, and
    // last() would return the whole rest. "X_0_6553F100_2" loses its "_2" here.
    if (rest.find('_') != std::string_view::npos && last().size() != 8 && isDigits(last()))
        rest.remove_suffix(last().size() + 1);
    if (rest.ends_with(engine::kIncompleteMark)) {
        out.incomplete = true;
        rest.remove_suffix(std::strlen(engine::kIncompleteMark));
    }
    if (rest.size() >= 8) {
        const std::string hex(rest.substr(rest.size() - 8));
        char* end = nullptr;
        const unsigned long time = std::strtoul(hex.c_str(), &end, 16);
        // The time is kept only when all eight characters parse as hex; otherwise it stays 0, and
        // Stamp falls back to the time of conversion.
        if (end == hex.c_str() + 8) out.time = static_cast<std::uint32_t>(time);
    }
    return out;
}

// "20231114_2213" in UTC, the VU's time; the time of conversion when the
// VU's clock could not be read.
std::string Stamp(std::uint32_t time) {
    using namespace std::chrono;
    const sys_seconds when = time ? sys_seconds(seconds(time)) : floor<seconds>(system_clock::now());
    const auto day = floor<days>(when);
    const year_month_day ymd(day);
    const hh_mm_ss hms(when - day);
    char out[20];
    // Thirteen characters plus the terminator fit in the 20-byte buffer.
    std::snprintf(out, sizeof out, "%04d%02u%02u_%02ld%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()));
    return out;
}

std::string Text(const Bytes& bytes, std::size_t offset, std::size_t count) {
    return engine::TrimField(bytes.data() + offset, count);
}

void Append(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// A 4-byte big-endian length goes first, so a 20-byte block gets 00 00 00 14 in front of it.
void AppendPrefixed(Bytes& out, std::span<const std::uint8_t> block) {
    const auto n = static_cast<std::uint32_t>(block.size());
    out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    Append(out, block);
}

// TREPs of the standard download file of the generation.
bool IsStandardTrep(std::uint8_t trep, int generation) {
    // For generation 1 the standard blocks are TREPs 01 to 05; later generations accept any TREP
    // that Gen2::FindBlock knows.
    return generation == 1 ? trep >= 0x01 && trep <= 0x05 : VYTachoData::Gen2::FindBlock(trep) != nullptr;
}

struct Converted {
    Bytes download;
    Bytes container;
    std::string name;
};

Converted ConvertCard(const Bytes& card, const RawName& raw) {
    Converted out{card, {}, {}};
    VYBridge::Convert convert;
    convert.setSaveType(1);
    convert.setFile(card);
    out.container = convert.File();

    std::string initial, surname, number;
    // 137 is the end of the furthest field read (first names at 102, 35 bytes long); a shorter or
    // absent element leaves initial, surname and number empty.
    if (auto id = engine::CardElement(card, 0, 0x0520, 0); id && id->size() >= 137) {
        number = Text(*id, 1, 16);
        // Names read through their code pages, so that file names can spell
        // their letters ("Müller" as "Mueller").
        surname = VYTachoData::DisplayText(std::span(*id).subspan(66, 35), (*id)[65]);
        const std::string firstNames = VYTachoData::DisplayText(std::span(*id).subspan(102, 35), (*id)[101]);
        // Takes one byte, or two when the first byte is 0x80 or above, so a first letter written
        // in two bytes is not split; an empty string gives an empty initial.
        initial = firstNames.substr(0, firstNames.empty() || static_cast<unsigned char>(firstNames[0]) < 0x80 ? 1 : 2);
    }
    out.name = "C_" + Stamp(raw.time) + "_" + initial + "_" + surname + "_" + number;
    return out;
}

Converted ConvertVu(const std::vector<RawBlock>& blocks, const RawName& raw) {
    Converted out;
    // A single non-standard block is enough to make the whole download length-prefixed.
    const bool standard = std::all_of(blocks.begin(), blocks.end(), [&](const RawBlock& b) {
        return IsStandardTrep(b.trep, raw.generation);
    });
    // The standard download joins the blocks as the VU sent them; where
    // manufacturer blocks come along, every block carries its length, since
    // a reader could not find their end otherwise.
    Bytes prefixed;
    for (const auto& b : blocks) {
        if (standard) Append(out.download, b.block);
        else AppendPrefixed(out.download, b.block);
        // prefixed always carries lengths, since it feeds GetVeyraBlocks in every case except a
        // standard generation 1 download.
        AppendPrefixed(prefixed, b.block);
    }
    VYBridge::Convert convert;
    convert.setSaveType(1);
    if (standard && raw.generation == 1) {
        convert.setFile(out.download);
        out.container = convert.File();
    } else {
        out.container = convert.GetVeyraBlocks(prefixed);
    }

    std::string vin, registration;
    // The overview TREP is 0x01 for generation 1, 0x21 for 2 and 0x31 for 3. If several are
    // present the last one read wins; with none, VIN and registration stay empty.
    const std::uint8_t overview = raw.generation == 1 ? 0x01 : static_cast<std::uint8_t>(raw.generation * 0x10 + 1);
    for (const auto& b : blocks)
        if (b.trep == overview)
            if (auto facts = engine::ReadVehicleFacts(raw.generation, Bytes(b.block.begin(), b.block.end()), nullptr, "")) {
                vin = facts->vin;
                registration = facts->registration;
            }
    out.name = (raw.special ? "S_" : "M_") + Stamp(raw.time) + "_" + registration + "_" + vin;
    return out;
}

}  // namespace

int DataHandoff(const char* fileName, std::uint8_t* data, std::uint32_t dataLength, std::uint8_t* container,
                std::uint32_t* containerLength, int /*mode*/, char* name) {
    // Any null pointer or an empty input gives -1 before anything is read or written.
    if (!fileName || !data || !container || !containerLength || !name || dataLength == 0) return -1;
    try {
        const RawName raw = ParseRawName(fileName);
        const auto blocks = SplitRawDownload({data, dataLength});
        // -2 means SplitRawDownload found no block in data.
        if (blocks.empty()) return -2;
        Converted out;
        // A card download is exactly one block with TREP 06; its first two bytes are dropped
        // before ConvertCard reads the card elements.
        if (blocks.size() == 1 && blocks[0].trep == 0x06) {
            out = ConvertCard(Bytes(blocks[0].block.begin() + 2, blocks[0].block.end()), raw);
        } else {
            out = ConvertVu(blocks, raw);
        }
        // The download is written back over data, and this check lets it be up to twice
        // dataLength, so the buffer behind data needs that much room. The container must fit the
        // capacity given in *containerLength; otherwise the result is -3.
        if (out.download.size() > 2u * dataLength || out.container.size() > *containerLength) return -3;

        // The incomplete mark is added before SafeFileName, so it passes through the same
        // treatment as the rest of the name.
        if (raw.incomplete) out.name += engine::kIncompleteMark;
        const std::string base = platform::SafeFileName(out.name);
        // The name plus its terminator must fit in 1024 bytes; a longer one gives -4.
        if (base.size() >= 1024) return -4;
        std::memcpy(data, out.download.data(), out.download.size());
        std::memcpy(container, out.container.data(), out.container.size());
        *containerLength = static_cast<std::uint32_t>(out.container.size());
        std::memcpy(name, base.c_str(), base.size() + 1);
        return static_cast<int>(out.download.size());
    } catch (const std::exception&) {
        // Any standard exception from parsing, conversion or naming becomes -5. Such exceptions
        // arise before the first memcpy, so the caller's buffers are left untouched.
        return -5;
    }
}

}  // namespace corvane::handoff
