#include "vu/Vu.h"

#include <cstdio>
#include <string>
#include "values/Make.h"

namespace VYTachoData {
namespace {

std::string Hex2(std::uint8_t b) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

}  // namespace

void Vu::setValue(ByteView data) {
    std::size_t p = 0;
    while (p + 1 < data.size()) {
        lastBlockOffset_ = p;
        std::size_t length;
        if (data[p] == 0x00) {
            length = static_cast<std::uint32_t>(modConvert::StringToLong(Mid(data, p, 4)));
            p += 4;
        } else {
            length = static_cast<std::size_t>(GetTrepLength(data, p));
        }
        const ByteView block = Mid(data, p, length);
        p += length;
        Decode(block);
    }
    if (error_) throw TachoError(kInvalidPropertyValue, "a block of the download has invalid fields");
}

template <class Fn>
void Vu::Trap(Fn&& decode) {
    try {
        decode();
    } catch (const TachoError& e) {
        if (e.Number() != kInvalidPropertyValue) throw;
        error_ = true;
    }
}

void Vu::RequireOverview() const {
    if (!overview_) throw TachoError(kInvalidFileFormat, "block before the overview (TREP 01)");
}

template <class Block>
void Vu::DecodeSigned(std::shared_ptr<Block>& slot, ByteView block) {
    RequireOverview();
    slot = Make<Block>();
    slot->setMemberStateCertificate(overview_->MemberStateCertificate());
    slot->setVUCertivicate(overview_->VUCertivicate());
    Trap([&] { slot->setValue(block); });
}

void Vu::Decode(ByteView block) {
    if (block.empty() || block[0] != 0x76)
        throw TachoError(kInvalidFileFormat, block.empty() ? "empty block" : "block starts with " + Hex2(block[0]) + "h");
    if (block.size() < 2) throw TachoError(kInvalidFileFormat, "block without TREP number");
    switch (block[1]) {
        case 0x01:
            overview_ = Make<VYTachoData::Overview>();
            Trap([&] { overview_->setValue(block); });
            certificateType_ = overview_->TestEquipment();
            break;
        case 0x02:
            RequireOverview();
            if (!activities_) activities_ = Make<VYTachoData::Activities>();
            activities_->setMemberStateCertificate(overview_->MemberStateCertificate());
            activities_->setVUCertivicate(overview_->VUCertivicate());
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
        default: throw TachoError(kInvalidFileFormat, "unknown TREP " + Hex2(block[1]) + "h");
    }
}

}  // namespace VYTachoData
