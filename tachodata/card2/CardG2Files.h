#pragma once
// The elementary files of the Tachograph_G2 application: file identifier,
// name, whether a download signs it, and its size on each card type.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "card/CardEntry.h"

namespace VYTachoData::Gen2 {

enum class CardKind : std::uint8_t { Driver = 1, Workshop = 2, Control = 3, Company = 4 };
inline constexpr std::array kAllCardKinds{CardKind::Driver, CardKind::Workshop, CardKind::Control, CardKind::Company};

namespace CardG2Fid {
// The identifiers both generations share (Identification, EventsData, ...).
using namespace VYTachoData::CardFid;
constexpr std::uint16_t SensorInstallationData = 0x050B;
constexpr std::uint16_t VehicleUnitsUsed = 0x0523;
constexpr std::uint16_t GnssPlaces = 0x0524;
constexpr std::uint16_t ApplicationIdentificationV2 = 0x0525;
constexpr std::uint16_t PlacesAuthentication = 0x0526;
constexpr std::uint16_t GnssPlacesAuthentication = 0x0527;
constexpr std::uint16_t BorderCrossings = 0x0528;
constexpr std::uint16_t LoadUnloadOperations = 0x0529;
constexpr std::uint16_t LoadTypeEntries = 0x0530;
constexpr std::uint16_t CalibrationAddData = 0x0531;
constexpr std::uint16_t VuConfiguration = 0x0540;
constexpr std::uint16_t CardMaCertificate = 0xC100;
constexpr std::uint16_t CardSignCertificate = 0xC101;
constexpr std::uint16_t LinkCertificate = 0xC109;
}  // namespace CardG2Fid

// Bytes an EF holds on one card type; {0, 0} where the card type has no such EF.
struct SizeRange {
    std::size_t min = 0, max = 0;
    bool Present() const { return max != 0; }
};

struct CardG2File {
    std::uint16_t fid;
    std::string_view name;  // "EF Events_Data" without the "EF "
    bool isSigned;          // a download signs the data; certificates are not signed
    bool version2Only;      // present only where cardStructureVersion is 01 01
    std::array<SizeRange, 4> sizes;  // driver, workshop, control, company

    SizeRange SizeOn(CardKind kind) const { return sizes[static_cast<std::size_t>(kind) - 1]; }
};

// Every EF in the order a download reads them.
std::span<const CardG2File> CardG2Files();
// Null for a file identifier that is not an EF of the application.
const CardG2File* FindCardG2File(std::uint16_t fid);

}  // namespace VYTachoData::Gen2
