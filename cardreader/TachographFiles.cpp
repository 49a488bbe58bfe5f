/*
 * Describes the EFs of a tachograph card as constexpr tables: the two master-file EFs, the
 * first-generation application's list and the second-generation one. The two application lists are
 * assembled by Join from shared pieces, so the EFs common to both have one definition and one
 * order. Each entry holds the FID, the name, whether the EF is signed, a mask of the card types
 * that carry it, and whether it may be missing. The functions hand the tables out as spans, tell
 * whether a card type carries an EF, and give what a finished download writes back to the card.
 */
#include "TachographFiles.h"

#include <algorithm>
#include <array>

namespace cardreader {
namespace {

using namespace CardTypeBits;

// Every card type carries both EFs; they are unsigned and optional.
constexpr std::array kCommon{
    EfSpec{0x0002, "ICC", false, All, true},
    EfSpec{0x0005, "IC", false, All, true},
};

template <std::size_t... N>
constexpr auto Join(const std::array<EfSpec, N>&... parts) {
    // The result's length is the sum of the parts' lengths, and the fold copies each part at the
    // running offset `at`. kTachograph joins parts of 3, 13 and 2 entries into 18, with the second
    // part starting at index 3.
    std::array<EfSpec, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return joined;
}

// The EFs both applications hold, in download order. Card_Download of a
// workshop card (0509) counts the calibrations since the last download;
// Sensor_Installation_Data is never downloaded.
constexpr std::array kCardData{
    EfSpec{0x0520, "Identification", true, All, false},
    EfSpec{0x050E, "Card_Download", true, D, false},
    EfSpec{0x0509, "Card_Download", true, W, false},
    EfSpec{0x050A, "Calibration", true, W, false},
    EfSpec{0x0521, "Driving_Licence_Info", true, D, false},
    EfSpec{0x0502, "Events_Data", true, D | W, false},
    EfSpec{0x0503, "Faults_Data", true, D | W, false},
    EfSpec{0x0504, "Driver_Activity_Data", true, D | W, false},
    EfSpec{0x0505, "Vehicles_Used", true, D | W, false},
    EfSpec{0x0506, "Places", true, D | W, false},
    EfSpec{0x0507, "Current_Usage", true, D | W, false},
    EfSpec{0x0508, "Control_Activity_Data", true, D | W, false},
    EfSpec{0x0522, "Specific_Conditions", true, D | W, false},
};

// Only control (C) and company (K) cards carry these; both applications include them after the
// card data.
constexpr std::array kActivityOfOthers{
    EfSpec{0x050C, "Controller_Activity_Data", true, C, false},
    EfSpec{0x050D, "Company_Activity_Data", true, K, false},
};

// Application_Identification comes first, as TachographApplication::files requires, followed by
// the certificates and then the shared EFs.
constexpr auto kTachograph = Join(
    std::array{
        EfSpec{0x0501, "Application_Identification", true, All, false},
        EfSpec{0xC100, "Card_Certificate", false, All, false},
        EfSpec{0xC108, "CA_Certificate", false, All, false},
    },
    kCardData, kActivityOfOthers);

// Driver and workshop cards sign with the key of CardSignCertificate, control
// and company cards, which have none, with that of CardMA_Certificate: the
// certificate that signs is the one downloaded. The files of version 2 cards
// are optional.
constexpr auto kTachographG2 = Join(
    std::array{
        EfSpec{0x0501, "Application_Identification", true, All, false},
        EfSpec{0xC100, "CardMA_Certificate", false, C | K, false},
        EfSpec{0xC101, "CardSignCertificate", false, D | W, false},
        EfSpec{0xC108, "CA_Certificate", false, All, false},
        EfSpec{0xC109, "Link_Certificate", false, All, true},
    },
    kCardData,
    std::array{
        EfSpec{0x0523, "VehicleUnits_Used", true, D | W, false},
        EfSpec{0x0524, "GNSS_Places", true, D | W, false},
    },
    kActivityOfOthers,
    std::array{
        EfSpec{0x0525, "Application_Identification_V2", true, All, true},
        EfSpec{0x0526, "Places_Authentication", true, D | W, true},
        EfSpec{0x0527, "GNSS_Places_Authentication", true, D | W, true},
        EfSpec{0x0528, "Border_Crossings", true, D | W, true},
        EfSpec{0x0529, "Load_Unload_Operations", true, D | W, true},
        EfSpec{0x0530, "Load_Type_Entries", true, D | W, true},
        EfSpec{0x0531, "Calibration_Add_Data", true, W, true},
        EfSpec{0x0540, "VU_Configuration", true, All, true},
    });

// The first-generation application comes first and the second-generation one follows, the order
// TachographApplications promises. dataTag 0x00 and 0x02 give each application's card-file entry
// type, with signatures at dataTag + 1.
const std::array<TachographApplication, 2> kApplications{
    TachographApplication{"Tachograph", {0xFF, 0x54, 0x41, 0x43, 0x48, 0x4F}, 0x00, kTachograph},
    TachographApplication{"Tachograph_G2", {0xFF, 0x53, 0x4D, 0x52, 0x44, 0x54}, 0x02, kTachographG2},
};

}  // namespace

std::span<const EfSpec> CommonFiles() { return kCommon; }

std::span<const TachographApplication> TachographApplications() { return kApplications; }

bool CarriedBy(const EfSpec& ef, std::uint8_t cardType) {
    // Types outside 1 to 4 are rejected before the shift. A workshop card (2), for example, tests
    // bit 2, value 0x04, which W sets.
    return cardType >= 1 && cardType <= 4 && (ef.cardTypes & (1u << cardType));
}

// A driver card gets `now` as four bytes, most significant first: 0x5F000000 gives 5F 00 00 00. A
// workshop card's two-byte counter is set to zero. Control, company and unknown types get fid 0
// and no data.
DownloadMark DownloadMarkOf(std::uint8_t cardType, std::uint32_t now) {
    switch (static_cast<CardType>(cardType)) {
        case CardType::Driver:
            return {0x050E, {static_cast<std::uint8_t>(now >> 24), static_cast<std::uint8_t>(now >> 16),
                             static_cast<std::uint8_t>(now >> 8), static_cast<std::uint8_t>(now)}};
        case CardType::Workshop: return {0x0509, {0x00, 0x00}};
        default: return {};
    }
}

}  // namespace cardreader
