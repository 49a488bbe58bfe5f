#pragma once
// Reads a container (.dlc): encryption layers, the information record, then
// a card file or a VU download.
#include <cstdint>
#include <memory>

#include "card/Card.h"
#include "container/VYInfo.h"
#include "values/Bytes.h"
#include "vu/Vu.h"
#include "vu2/VuDownload.h"

namespace VYTachoData {

class Container {
public:
    // Reads the container. Objects of the layers found are created anew; those
    // of layers the content lacks keep their values. The first error (from
    // decryption, the information record or the payload decoder) reaches the
    // caller; what was created before stays readable.
    void setFile(ByteView file);

    // Null when the content had no information layer.
    std::shared_ptr<VYTachoData::VYInfo> VYInfo() const { return info_; }
    // Null for card payloads.
    std::shared_ptr<VYTachoData::Vu> Vu() const { return vu_; }
    // Null for VU payloads.
    std::shared_ptr<VYTachoData::Card> Card() const { return card_; }
    // A second-generation VU payload (either version); Vu() is then null.
    std::shared_ptr<const Gen2::VuDownload> Vu2() const { return vu2_; }
    // CertificateType of the payload's decoder, once it decoded without error.
    std::int32_t CertificateType() const { return certificateType_; }

private:
    std::shared_ptr<VYTachoData::VYInfo> info_;
    std::shared_ptr<VYTachoData::Vu> vu_;
    std::shared_ptr<VYTachoData::Card> card_;
    std::shared_ptr<const Gen2::VuDownload> vu2_;
    std::int32_t certificateType_ = 0;
};

}  // namespace VYTachoData
