#pragma once
// Converts a VU download, a card file or a container into the plain download
// or a container with a fresh version 5 information record, optionally
// encrypted. Set the options, assign File, then read File; values taken from
// a source container's information record replace options set before File.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/VYInfo.h"
#include "values/Bytes.h"
#include "vu2/VuDownload.h"

namespace VYBridge {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

class Convert {
public:
    // 0 plain download, 1 container; any other value gives empty output.
    void setSaveType(std::int32_t v) { saveType_ = v; }
    // Non-zero: encrypt the container.
    void setContainerEncrypt(std::int32_t v) { containerEncrypt_ = v; }
    void setSecurityLevel(std::int32_t v) { securityLevel_ = v; }
    void setPWD(std::string v) { pwd_ = std::move(v); }
    void setTaNIC(std::string v) { taNic_ = std::move(v); }
    void setFlags(std::int32_t v) { flags_ = v; }

    // Reads the source. Decryption errors, errors of the information record's
    // Version and SecurityLevel, and of TrepSplit (321 for a block of another
    // kind than TREP 01 to 05) reach the caller. Second-generation downloads
    // (plain or with block lengths) are decoded whole and kept as they are;
    // their errors (321) reach the caller too.
    void setFile(ByteView source);
    // The converted output; rebuilt on every read.
    Bytes File();

    std::shared_ptr<VYBridge::VYInfo> VYInfo() const { return info_; }

    // Keeps the TREP 01 to 05 blocks of a VU download (with or without length
    // prefixes); skips FFh blocks.
    void TrepSplit(ByteView download);
    // The kept blocks, overview, events and faults, detailed speed, technical
    // data, then the activity days, without prefixes.
    Bytes GetEUVU() const;
    Bytes GetEUCard() const;
    // Containers: information layer, payload, encryption when requested.
    Bytes GetVeyraVU();
    Bytes GetVeyraCard();
    // A container of the information layer and blocks that already carry
    // their 4-byte lengths, encrypted when requested: for data whose blocks
    // File cannot split (second generation, manufacturer blocks).
    Bytes GetVeyraBlocks(ByteView prefixedBlocks) { return Container(prefixedBlocks); }
    // The version 5 information record, encrypted, without its tag.
    Bytes GetInfo();

private:
    // The kept blocks in output order.
    std::vector<ByteView> Blocks() const;
    Bytes Container(ByteView payload);

    std::int32_t saveType_ = 0;
    std::int32_t containerEncrypt_ = 0;
    std::int32_t securityLevel_ = 0;
    std::string pwd_;
    std::string taNic_;
    std::int32_t flags_ = 0;

    std::shared_ptr<VYBridge::VYInfo> info_ = std::make_shared<VYBridge::VYInfo>();
    bool cardSource_ = false;
    Bytes overview_, eventsAndFaults_, detailedSpeed_, technicalData_;
    std::vector<Bytes> activityDays_;
    Bytes cardData_;
    std::shared_ptr<const VYTachoData::Gen2::VuDownload> gen2_;
};

}  // namespace VYBridge
