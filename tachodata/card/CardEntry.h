#pragma once
// The entries of a card file: FID (2), type (1), length (2), content.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "values/Bytes.h"

namespace VYTachoData {

namespace CardFid {
constexpr std::uint16_t Icc = 0x0002;
constexpr std::uint16_t Ic = 0x0005;
constexpr std::uint16_t ApplicationIdentification = 0x0501;
constexpr std::uint16_t EventsData = 0x0502;
constexpr std::uint16_t FaultsData = 0x0503;
constexpr std::uint16_t DriverActivityData = 0x0504;
constexpr std::uint16_t VehiclesUsed = 0x0505;
constexpr std::uint16_t Places = 0x0506;
constexpr std::uint16_t CurrentUsage = 0x0507;
constexpr std::uint16_t ControlActivityData = 0x0508;
constexpr std::uint16_t CalibrationsSinceDownload = 0x0509;
constexpr std::uint16_t Calibration = 0x050A;
constexpr std::uint16_t ControllerActivityData = 0x050C;
constexpr std::uint16_t CompanyActivityData = 0x050D;
constexpr std::uint16_t CardDownload = 0x050E;
constexpr std::uint16_t Identification = 0x0520;
constexpr std::uint16_t DrivingLicenceInfo = 0x0521;
constexpr std::uint16_t SpecificConditions = 0x0522;
constexpr std::uint16_t CardCertificate = 0xC100;
constexpr std::uint16_t CaCertificate = 0xC108;
constexpr std::uint16_t NationalCertificate = 0xC209;  // X.509, on non-EU national cards
}  // namespace CardFid

// Types 2 and 3 carry the data and signatures of the second-generation application.
// Non-EU national cards sign with type 81h.
enum class CardEntryType : std::uint8_t { Data = 0, Signature = 1, DataG2 = 2, SignatureG2 = 3, NationalSignature = 0x81 };

struct CardEntry {
    std::uint16_t fid = 0;
    std::uint8_t type = 0;
    std::size_t offset = 0;  // 0-based position of the entry header
    ByteView content;        // the corrected length, cut at the end of the file

    bool IsData() const { return type == static_cast<std::uint8_t>(CardEntryType::Data); }
    bool IsSignature() const { return type == static_cast<std::uint8_t>(CardEntryType::Signature); }
    bool IsSecondGeneration() const {
        return type == static_cast<std::uint8_t>(CardEntryType::DataG2) ||
               type == static_cast<std::uint8_t>(CardEntryType::SignatureG2);
    }
};

// Some card downloads state EF lengths one byte too large; returns the length
// the EF data really has (data entries only).
std::size_t CorrectedLength(std::uint16_t fid, std::size_t length);

// Calls visit for every entry in file order, stepping by 5 + corrected
// length. A header cut off by the end of the file raises 321.
void ForEachCardEntry(ByteView file, const std::function<void(const CardEntry&)>& visit);

}  // namespace VYTachoData
