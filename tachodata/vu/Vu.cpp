/*
 * Decodes a vehicle-unit download by walking its blocks and handing each to the decoder chosen by
 * its TREP byte. Signed blocks receive the certificates and signing time of the latest overview
 * before they decode, so an overview block must come before them. Failures inside Trap only set
 * error_ and the walk goes on, and setValue reports them once after the last block. Any throw
 * outside Trap ends the walk.
 */
#include "vu/Vu.h"

#include "crypt/modCrypt.h"
#include "values/Make.h"
#include "values/modConvert.h"
#include "vu/BlockWalk.h"

namespace VYTachoData {

void Vu::setValue(ByteView data) {
    const modCrypt::RootKeySession keys;  // the blocks share one reading of the root keys
    for (BlockWalk walk(data); !walk.AtEnd();) {
        // Stored before the block is decoded, so an exception leaves the offset of the block that
        // raised it.
        lastBlockOffset_ = walk.Offset();
        Decode(walk.Next());
    }
    if (error_) throw TachoError(kInvalidPropertyValue, "a block of the download has invalid fields");
}

template <class Fn>
void Vu::Trap(Fn&& decode) {
    if (Trapped(std::forward<Fn>(decode))) error_ = true;
}

void Vu::RequireOverview() const {
    if (!overview_) throw TachoError(kInvalidFileFormat, "block before the overview (TREP 01)");
}

template <class Block>
void Vu::DecodeSigned(std::shared_ptr<Block>& slot, ByteView block) {
    RequireOverview();
    // The slot gets a fresh object only after RequireOverview passes, so without an overview the
    // previous object stays.
    slot = Make<Block>();
    slot->setMemberStateCertificate(overview_->MemberStateCertificate());
    slot->setVUCertivicate(overview_->VUCertivicate());
    slot->setSignedAt(overview_->SignedAt());
    Trap([&] { slot->setValue(block); });
}

void Vu::Decode(ByteView block) {
    switch (block[1]) {
        case 0x01:
            overview_ = Make<VYTachoData::Overview>();
            Trap([&] { overview_->setValue(block); });
            certificateType_ = overview_->TestEquipment();
            break;
        case 0x02:
            RequireOverview();
            // Created once and kept across blocks and calls, so every TREP 02 block adds its days
            // to the same object.
            if (!activities_) activities_ = Make<VYTachoData::Activities>();
            activities_->setMemberStateCertificate(overview_->MemberStateCertificate());
            activities_->setVUCertivicate(overview_->VUCertivicate());
            activities_->setSignedAt(overview_->SignedAt());
            Trap([&] { activities_->Add(block); });
            break;
        case 0x03: DecodeSigned(eventsAndFaults_, block); break;
        case 0x04: DecodeSigned(detailedSpeed_, block); break;
        case 0x05: DecodeSigned(technicalData_, block); break;
        case 0x11: DecodeSigned(vehicleSpeed_, block); break;
        case 0x13: DecodeSigned(engineSpeed_, block); break;
        case 0x14: DecodeSigned(d1d2_, block); break;
        case 0x12:
            trep12_ = Make<VYTachoData::TREP12>();
            Trap([&] { trep12_->setValue(block); });
            break;
        case 0x15:
            trep15_ = Make<VYTachoData::TREP15>();
            trep15_->setValue(block);
            break;
        case 0xFF: break;
        default: throw TachoError(kInvalidFileFormat, "unknown TREP " + modConvert::StringToHex(block.subspan(1, 1)) + "h");
    }
}

}  // namespace VYTachoData
