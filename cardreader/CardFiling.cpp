/*
 * Turns card data into what gets filed and writes it. FileCard first makes sure the source's
 * container layers hold a card file. It then has one Convert produce the plain card file and the
 * container, and names them through CardDownloadStem. CardDownloadStem takes the holder's names
 * and card number from IdentityOf, which walks the card file's entries and cuts fixed-offset Name
 * fields out of EF Identification. WriteNewFile writes into a temporary file beside the target,
 * syncs it, and only then moves it to a free name.
 */
#include "CardFiling.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "bridge/Convert.h"
#include "card/CardEntry.h"
#include "container/ContainerLayers.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NoReplace.h"
#include "platform/paths/SafeFileName.h"
#include "values/TachoError.h"

namespace cardreader {
namespace {

using VYTachoData::ByteView;

// A Name field's characters (after its code-page byte), trimmed, ISO-8859-1 to UTF-8.
std::string NameText(ByteView identification, std::size_t offset, std::size_t count) {
    std::string text;
    // Stops at count or at the end of the data, so a short Identification yields a shorter name
    // instead of reading past it.
    for (std::size_t i = offset; i < offset + count && i < identification.size(); ++i) {
        const std::uint8_t c = identification[i];
        // A zero byte ends the field early.
        if (c == 0) break;
        // Other bytes are taken as ISO-8859-1 code points and become two UTF-8 bytes; for example
        // 0xFC gives C3 BC.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // An all-space field gives an empty string; otherwise only leading and trailing spaces are
    // dropped.
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

}  // namespace

CardIdentity IdentityOf(ByteView cardFile) {
    std::optional<ByteView> identification;
    CardIdentity identity;
    VYTachoData::ForEachCardEntry(cardFile, [&](const VYTachoData::CardEntry& e) {
        // Odd types are signatures, so only data entries are looked at.
        if (e.type % 2) return;
        // Only the first Identification entry in the file is kept, and likewise only the first
        // non-empty Application_Identification supplies the card type.
        if (e.fid == VYTachoData::CardFid::Identification && !identification) identification = e.content;
        if (e.fid == VYTachoData::CardFid::ApplicationIdentification && !identity.cardType && !e.content.empty())
            identity.cardType = e.content[0];
    });
    // Without an Identification entry, only the card type comes back (0 if none was found) and
    // every name is empty.
    if (!identification) return identity;
    // CardIdentification: member state (1), card number (16), authority (36),
    // three dates (12); then the holder's part of the card type: a driver's
    // surname and first names (36 each), else the workshop's, control body's
    // or company's name and address (36 each) before the holder's names.
    identity.number = NameText(*identification, 1, 16);
    // 65 is 1 + 16 + 36 + 12. On workshop, control and company cards, the body's name and address
    // (36 each) move the holder's names to 137. A card type of 0 is read with the driver layout.
    const std::size_t names = identity.cardType >= 2 ? 137 : 65;
    if (identity.cardType >= 2) identity.body = NameText(*identification, 66, 35);
    if (identity.cardType != 4) {
        // Each Name field is one code-page byte followed by 35 characters, hence +1 for the
        // surname and +37 for the first names.
        identity.surname = NameText(*identification, names + 1, 35);
        identity.firstNames = NameText(*identification, names + 37, 35);
    }
    return identity;
}

std::string CardDownloadStem(ByteView cardFile, std::time_t when) {
    const CardIdentity identity = IdentityOf(cardFile);
    // A company card names no person: its company stands in the surname's place.
    const std::string& name = identity.surname.empty() ? identity.body : identity.surname;
    std::tm utc{};
    // gmtime_r gives UTC, so the stem does not depend on the station's time zone.
    gmtime_r(&when, &utc);
    char stamp[32];
    // Year to minute as yyyymmdd_hhmm.
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M", &utc);
    // An empty first name leaves the initial empty, so two underscores follow each other before
    // SafeFileName sees the text.
    return corvane::platform::SafeFileName("C_" + std::string(stamp) + "_" + identity.firstNames.substr(0, 1) + "_" +
                                           name + "_" + identity.number);
}

FiledCard FileCard(ByteView source, std::int32_t securityLevel, std::time_t when) {
    // Data without a card file is refused before Convert is set up.
    if (VYTachoData::ReadContainerLayers(source).kind != VYTachoData::PayloadKind::CardFile)
        throw VYTachoData::TachoError(VYTachoData::kInvalidFileFormat, "the data holds no card file");
    VYBridge::Convert convert;
    convert.setSecurityLevel(securityLevel);
    convert.setFile(source);
    FiledCard out;
    // The same converter is asked twice: the result under save type 0 is kept as the download, the
    // one under save type 1 as the container.
    convert.setSaveType(0);
    out.download = convert.File();
    if (out.download.empty())
        throw VYTachoData::TachoError(VYTachoData::kInvalidFileFormat, "the data holds no card file");
    convert.setSaveType(1);
    out.container = convert.File();
    // The stem comes from the plain card file, because IdentityOf walks card file entries.
    out.stem = CardDownloadStem(out.download, when);
    return out;
}

std::filesystem::path WriteNewFile(const std::filesystem::path& wanted, ByteView bytes) {
    std::filesystem::path tmp;
    const int fd = corvane::platform::CreateTempBeside(wanted, tmp);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot write " + wanted.string());
    int error = 0;
    // Partial writes continue from where they stopped. EINTR retries; any other error ends the
    // loop and is kept.
    for (std::size_t at = 0; at < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) at += static_cast<std::size_t>(n);
    }
    // fsync comes before the move, so the file's bytes are on disk before it appears under its
    // name.
    if (!error && ::fsync(fd) != 0) error = errno;
    // A close error is kept only when nothing failed before it, so the first errno is the one
    // reported.
    if (::close(fd) != 0 && !error) error = errno;
    std::filesystem::path placed;
    if (!error) error = corvane::platform::MoveToFreeName(tmp, wanted, placed);
    // On any failure the temporary file is removed, so no partial file is left beside the target.
    if (error) {
        ::unlink(tmp.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + wanted.string());
    }
    return placed;
}

}  // namespace cardreader
