/*
 * Turns a VU download, a card file or a container into either the plain download or a new
 * container. setFile peels the container layers, copies the source record's settings over the
 * options, then keeps the card bytes, decodes a second-generation download whole, or splits a
 * first-generation one into TREP blocks by kind. File rebuilds the chosen output on each call.
 * Plain output concatenates the kept blocks. Container output puts an AES-encrypted information
 * record before the length-prefixed blocks, and encrypts the whole when asked.
 */
#include "Convert.h"

#include <algorithm>
#include <ctime>

#include "container/ContainerLayers.h"
#include "crypt/modCrypt.h"
#include "values/TachoError.h"
#include "values/modConvert.h"
#include "vu/BlockWalk.h"
#include "vu/Vu.h"
#include "vu2/BlockFraming.h"

namespace VYBridge {
namespace {

using namespace VYTachoData;

// An empty block counts as blank too, so blocks TrepSplit never filled are dropped from the
// output.
bool IsBlank(ByteView block) {
    return std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == ' '; });
}

void Append(Bytes& out, ByteView data) { out.insert(out.end(), data.begin(), data.end()); }

void AppendLong(Bytes& out, std::int32_t value) { Append(out, modConvert::LongToString(value)); }

// A Name or Address field from caller text (UTF-8): code page 0, at most 35
// characters stored as ISO-8859-1 (others become '?'), NUL bytes up to 36.
void AppendText(Bytes& out, std::string_view utf8) {
    constexpr std::size_t kChars = 35;
    const std::string latin1 = modConvert::Utf8ToLatin1(utf8);
    // The cut counts Latin-1 characters, so a two-byte UTF-8 sequence uses only one of the 35.
    const std::size_t stored = std::min(latin1.size(), kChars);
    // The leading zero is the code page, and the field is always 36 bytes. For example, "Bremen"
    // gives 0, six characters and 29 zero bytes, and a 40-character text keeps its first 35.
    out.push_back(0);
    out.insert(out.end(), latin1.begin(), latin1.begin() + static_cast<std::ptrdiff_t>(stored));
    out.insert(out.end(), kChars - stored, 0);
}

// The local wall-clock time as seconds since 1970-01-01 00:00:00.
std::int32_t LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding tm_gmtoff moves the UTC seconds to local time; an hour ahead of UTC adds 3600. The
    // unsigned cast makes values past 2^31 wrap into the int32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now + local.tm_gmtoff));
}

[[noreturn]] void InvalidBlock(const std::string& why) { throw TachoError(kInvalidFileFormat, why); }

// Only the standard blocks have a length this converter can find.
std::int64_t StandardTrepLength(ByteView download, std::size_t offset) {
    // Only a block that starts with 76h and has a second byte outside 01h to 05h is rejected here;
    // any other bytes are left to Vu::GetTrepLength.
    if (download[offset] == 0x76 && (download[offset + 1] < 0x01 || download[offset + 1] > 0x05))
        InvalidBlock("TREP " + modConvert::StringToHex(download.subspan(offset + 1, 1)) + "h without length prefix");
    return Vu::GetTrepLength(download, offset);
}

}  // namespace

void Convert::setFile(ByteView source) {
    // All parsed state is reset so a second setFile keeps nothing of the previous source; the
    // options set by the setters are not reset.
    overview_.clear();
    eventsAndFaults_.clear();
    detailedSpeed_.clear();
    technicalData_.clear();
    activityDays_.clear();
    cardData_.clear();
    cardSource_ = false;
    gen2_.reset();
    info_ = std::make_shared<VYBridge::VYInfo>();

    const ContainerLayers layers = ReadContainerLayers(source);
    // Without an information layer the options keep their values; with one, password, TaNIC,
    // security level and flags are overwritten, so values set before setFile are lost.
    if (layers.info) {
        info_->setValue(*layers.info);
        taNic_ = info_->TaNICID()->ToString();
        pwd_ = info_->CompanyPassword()->ToString();
        securityLevel_ = info_->SecurityLevel();
        flags_ = info_->Flags();
    }
    if (layers.kind == PayloadKind::CardFile) {
        cardSource_ = true;
        cardData_.assign(layers.payload.begin(), layers.payload.end());
    } else if (Gen2::IsGen2Blocks(layers.payload)) {
        // Second-generation data is decoded from a copy without length prefixes and kept whole
        // rather than split.
        gen2_ = std::make_shared<const Gen2::VuDownload>(
            Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(layers.payload))));
    } else {
        TrepSplit(layers.payload);
    }
}

void Convert::TrepSplit(ByteView download) {
    // Each block's length comes from StandardTrepLength, called at the block's start offset.
    for (BlockWalk walk(download, StandardTrepLength); !walk.AtEnd();) {
        const ByteView block = walk.Next();
        // A later block of kind 01, 03, 04 or 05 replaces an earlier one, while activity days (02)
        // pile up in download order.
        switch (block[1]) {
            case 0x01: overview_.assign(block.begin(), block.end()); break;
            case 0x02: activityDays_.emplace_back(block.begin(), block.end()); break;
            case 0x03: eventsAndFaults_.assign(block.begin(), block.end()); break;
            case 0x04: detailedSpeed_.assign(block.begin(), block.end()); break;
            case 0x05: technicalData_.assign(block.begin(), block.end()); break;
            case 0xFF: break;
            default: InvalidBlock("TREP " + modConvert::StringToHex(block.subspan(1, 1)) + "h cannot be converted");
        }
    }
}

std::vector<ByteView> Convert::Blocks() const {
    // The views point into the members, so they are valid only until the next setFile. The order
    // is fixed, with activity days last, whatever order the source had.
    std::vector<ByteView> blocks{overview_, eventsAndFaults_, detailedSpeed_, technicalData_};
    blocks.insert(blocks.end(), activityDays_.begin(), activityDays_.end());
    std::erase_if(blocks, IsBlank);
    return blocks;
}

Bytes Convert::GetEUVU() const {
    // A second-generation download is returned as decoded, without splitting or reordering.
    if (gen2_) return gen2_->Data();
    Bytes out;
    for (ByteView block : Blocks()) Append(out, block);
    return out;
}

// A blank or empty buffer gives empty output, which also covers sources that were not card files.
Bytes Convert::GetEUCard() const { return IsBlank(cardData_) ? Bytes() : cardData_; }

Bytes Convert::GetVeyraVU() {
    if (gen2_) return Container(Gen2::Prefixed(*gen2_));
    Bytes payload;
    for (ByteView block : Blocks()) {
        // Each block is preceded by its size, written by AppendLong as the 4-byte length.
        AppendLong(payload, static_cast<std::int32_t>(block.size()));
        Append(payload, block);
    }
    return Container(payload);
}

Bytes Convert::GetVeyraCard() { return Container(GetEUCard()); }

Bytes Convert::Container(ByteView payload) {
    Bytes container = InformationLayer(GetInfo());
    Append(container, payload);
    // Encryption wraps the information layer and the payload together.
    return containerEncrypt_ ? EncryptionLayer(container) : container;
}

Bytes Convert::GetInfo() {
    // A level of 0 becomes 5 and stays in the member, so later reads also use 5.
    if (securityLevel_ == 0) securityLevel_ = 5;
    const auto& download = *info_->Download();
    // The record opens with version 5 in two bytes, then the security level in one byte; a level
    // above 255 keeps only its low byte.
    Bytes plain{0x00, 0x05, static_cast<std::uint8_t>(securityLevel_)};
    AppendText(plain, pwd_);
    AppendLong(plain, info_->Fuel());
    AppendText(plain, taNic_);
    AppendText(plain, info_->Location()->ToString());
    AppendText(plain, download.Who()->HolderSurename()->ToString());
    AppendText(plain, download.Who()->HolderFirstNames()->ToString());
    AppendText(plain, download.Where()->ToString());
    // A When of 0 is replaced by the local time at which File is called.
    AppendLong(plain, download.When()->Value() ? download.When()->Value() : LocalNow());
    AppendLong(plain, flags_);
    Bytes record = modCrypt::AESEncrypt(plain, modCrypt::GetKey(3), modCrypt::GetKey(4));
    record.resize(record.size() - 16);  // the IV the cipher appends is not stored
    return record;
}

Bytes Convert::File() {
    switch (saveType_) {
        // The card or VU branch depends only on what setFile found; the save type picks plain or
        // container.
        case 0: return cardSource_ ? GetEUCard() : GetEUVU();
        case 1: return cardSource_ ? GetVeyraCard() : GetVeyraVU();
        default: return {};
    }
}

}  // namespace VYBridge
