/*
 * Reads what the card run needs from the card-reader's data and its report. A plain container is
 * unwrapped to its card file, and that file's entries are walked. The card type and the
 * identification EF give the holder's names and the list of EFs that are missing. Data without a
 * usable card type and identification falls back to the fixed name field of ReadHolderNames. It
 * also builds the container file name, converts between UTF-8 and 8-bit text, and turns the
 * reader's report into lines for display.
 */
#include "runs/CardData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "card/CardEntry.h"
#include "container/ContainerLayers.h"
#include "files/CSystem.h"
#include "platform/paths/PathParts.h"
#include "platform/paths/SafeFileName.h"
#include "values/DisplayText.h"

namespace corvane::app {
namespace {

constexpr std::size_t kNameOffset = 906;
constexpr std::size_t kNameBytes = 70;
constexpr std::size_t kReadLimit = 100000;

// Strips spaces and the control characters from tab to carriage return at both ends; inner blanks
// stay.
std::string Trim(std::string_view text) {
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// The plain payload of `data` when it is a card file; nullopt otherwise.
// `layers` keeps the bytes the view points into.
std::optional<VYTachoData::ByteView> CardPayload(std::span<const std::uint8_t> data,
                                                 VYTachoData::ContainerLayers& layers) {
    // An encrypted container is never unwrapped here. If the layers cannot be read, or the payload
    // is not a card file, the result is nullopt.
    if (IsEncryptedCardData(data)) return std::nullopt;
    try {
        layers = VYTachoData::ReadContainerLayers(data);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (layers.kind != VYTachoData::PayloadKind::CardFile) return std::nullopt;
    return layers.payload;
}

// A Name field (code page, 35 characters) at `offset` of an EF.
std::string NameAt(VYTachoData::ByteView ef, std::size_t offset) {
    // Needs the code-page byte plus 35 characters; a shorter EF gives an empty name, not a partial
    // one.
    if (ef.size() < offset + 36) return {};
    return VYTachoData::DisplayText(ef.subspan(offset + 1, 35), ef[offset]);
}

}  // namespace

bool IsEncryptedCardData(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t kHead[] = {0x00, 0x00, 0x00, 0x04, 0x76};
    // Both the length test and the five-byte head must match; shorter data is never taken as
    // encrypted.
    return data.size() >= 40 && std::equal(std::begin(kHead), std::end(kHead), data.begin());
}

HolderNames ReadHolderNames(std::span<const std::uint8_t> data) {
    // Looks at no more than kReadLimit bytes. The field is zero-filled first, so data that ends
    // inside it reads as a name cut off at a NUL.
    data = data.first(std::min(data.size(), kReadLimit));
    std::uint8_t field[kNameBytes] = {};
    if (data.size() > kNameOffset)
        std::copy_n(data.begin() + kNameOffset, std::min(kNameBytes, data.size() - kNameOffset), field);
    const std::string_view bytes(reinterpret_cast<const char*>(field), kNameBytes);
    // The text ends at the first NUL; without a NUL it is all 70 bytes.
    const std::string_view text = bytes.substr(0, std::min(bytes.find('\0'), kNameBytes));
    // The split byte is searched in all 70 bytes. For "A\x01B\0…" the surname is "A" and the first
    // names "B". When the 0x01 lies after the NUL, i + 1 exceeds the text, and the first names
    // stay empty.
    const std::size_t one = bytes.find('\x01');
    const std::size_t i = one == std::string_view::npos ? 0 : one;
    HolderNames names;
    names.surname = Latin1ToUtf8(Trim(text.substr(0, std::min(i, text.size()))));
    if (i + 1 <= text.size()) names.firstNames = Latin1ToUtf8(Trim(text.substr(i + 1, kNameBytes - 1 - i)));
    return names;
}

CardContent ReadCardContent(std::span<const std::uint8_t> data) {
    using namespace VYTachoData;
    CardContent content;
    ContainerLayers layers;
    const auto file = CardPayload(data, layers);
    // The card file is copied out before the walk, because the view points into `layers`, which
    // goes when this function returns.
    if (file) content.cardFile.assign(file->begin(), file->end());
    // The first data entry of each EF, of either generation.
    std::optional<std::uint8_t> cardType;
    std::optional<ByteView> identification;
    std::vector<std::uint16_t> present;
    try {
        if (file)
            ForEachCardEntry(*file, [&](const CardEntry& e) {
                // Both data entries and G2 data entries count as present. For the card type and
                // the identification, the first such entry of its FID wins.
                if (!e.IsData() && e.type != static_cast<std::uint8_t>(CardEntryType::DataG2)) return;
                present.push_back(e.fid);
                if (e.fid == CardFid::ApplicationIdentification && !cardType && !e.content.empty())
                    cardType = e.content[0];
                if (e.fid == CardFid::Identification && !identification) identification = e.content;
            });
    } catch (const std::exception&) {
        // A cut-off entry ends the walk; what came before it counts.
    }
    // A card type outside 1 to 4 has no list in kByType. The same fallback as for a missing
    // identification keeps the index in range.
    if (!cardType || !identification || *cardType < 1 || *cardType > 4) {
        content.names = ReadHolderNames(data);
        return content;
    }
    // Every card type's identification starts with CardIdentification (65
    // bytes), followed by the name that identifies the card: the holder's
    // surname (then first names) on a driver card, else the workshop,
    // control body or company.
    constexpr std::size_t kHolder = 65;
    content.names.surname = NameAt(*identification, kHolder);
    // Only card type 1 reads a second Name field, 36 bytes after the first, as first names; the
    // other types keep firstNames empty.
    if (*cardType == 1) content.names.firstNames = NameAt(*identification, kHolder + 36);

    namespace F = CardFid;
    static const std::vector<std::uint16_t> kCommon = {F::ApplicationIdentification, F::CardCertificate,
                                                       F::CaCertificate, F::Identification};
    static const std::vector<std::uint16_t> kByType[] = {
        {F::EventsData, F::FaultsData, F::DriverActivityData, F::VehiclesUsed, F::Places},
        {F::EventsData, F::FaultsData, F::DriverActivityData, F::VehiclesUsed, F::Places, F::Calibration},
        {F::ControllerActivityData},
        {F::CompanyActivityData}};
    // FIDs of the common list and of the type's list that the walk did not see become `missing`,
    // in list order.
    for (const auto* list : {&kCommon, &kByType[*cardType - 1]})
        for (std::uint16_t fid : *list)
            if (std::find(present.begin(), present.end(), fid) == present.end()) content.missing.push_back(fid);
    // An identification EF too short for both Name fields counts as missing, although it is
    // present; Identification is then not already in the list.
    if (identification->size() < kHolder + 36) content.missing.push_back(F::Identification);
    return content;
}

std::string ContainerFileName(const std::string& outFolder, const HolderNames& names, const std::tm& t) {
    char stamp[80];
    // Month and year are made 1-based and four-digit from the tm fields. Each field is zero-padded
    // to its width, with the date and the time joined by "_".
    std::snprintf(stamp, sizeof stamp, "%04i-%02i-%02i_%02i-%02i-%02i", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    const auto part = [](const std::string& name) {
        // Empty names add no part and no "_". Surname "X" without first names gives outFolder +
        // "C_X_" + stamp + ".dlc".
        return name.empty() ? std::string() : platform::SafeFileName(name) + "_";
    };
    return outFolder + "C_" + part(names.surname) + part(names.firstNames) + stamp + ".dlc";
}

std::string Utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Bytes below 0xC0 are copied unchanged, ASCII and stray continuation bytes alike.
        if (lead < 0xC0) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        int ones = 0;
        while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
        if (ones == 2) {
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            // Two-byte sequence: C3 A9 gives ((0xC3 << 6) & 0xFF) = 0xC0, XOR 0x29, which is 0xE9.
            // A missing second byte counts as 0.
            out += static_cast<char>(((lead << 6) & 0xFF) ^ (next & 0x3F));
        } else {
            out += '_';
        }
        i += static_cast<std::size_t>(ones);
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six into the
            // continuation byte.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> ResultReportLines(std::string_view content, const std::string& euFolder) {
    const auto lines = SplitText(content, "\r\n");
    std::vector<std::string> shown;
    // The report needs at least a first ("DDD:") and a second ("DLC:") line. Without the DDD
    // marker, nothing is shown.
    if (lines.size() < 2) return shown;
    const auto ddd = lines[0].find("DDD:");
    if (ddd == std::string::npos) return shown;
    if (const std::string path = lines[0].substr(ddd + 4); !path.empty()) {
        const auto parts = platform::SplitPath(path);
        // Only the name and extension of the reported download path are kept, shown under
        // `euFolder`. The round trip through Latin-1 keeps code points up to U+00FF and turns
        // longer sequences into "_".
        shown.push_back("DDD:" + euFolder + Latin1ToUtf8(Utf8ToLatin1(parts.name)) + parts.extension);
    }
    const auto dlc = lines[1].find("DLC:");
    // Without a DLC marker, the DDD line is returned alone, with no banner. The banner follows
    // only when both markers are found.
    if (dlc == std::string::npos) return shown;
    if (const std::string path = lines[1].substr(dlc + 4); !path.empty())
        shown.push_back("DLC:" + Latin1ToUtf8(Utf8ToLatin1(path)));
    shown.push_back("*********************");
    shown.push_back("Bitte Karte entnehmen");
    return shown;
}

}  // namespace corvane::app
