#include "EfSizes.h"

#include <algorithm>
#include <string_view>

#include "card2/CardG2Files.h"
#include "crypt/EccCertificate.h"
#include "crypt/EccPublicKey.h"
#include "records/FieldDecl.h"
#include "records/Record.h"

namespace cardreader {
namespace {

using namespace VYTachoData::records;

// EF Application_Identification of the first generation, per card type.
CORVANE_RECORD(Gen1DriverIdentification, Number("typeOfTachographCardId", 1), Hex("cardStructureVersion", 2),
               Number("noOfEventsPerType", 1), Number("noOfFaultsPerType", 1), Number("activityStructureLength", 2),
               Number("noOfCardVehicleRecords", 2), Number("noOfCardPlaceRecords", 1));
CORVANE_RECORD(Gen1WorkshopIdentification, Number("typeOfTachographCardId", 1), Hex("cardStructureVersion", 2),
               Number("noOfEventsPerType", 1), Number("noOfFaultsPerType", 1), Number("activityStructureLength", 2),
               Number("noOfCardVehicleRecords", 2), Number("noOfCardPlaceRecords", 1),
               Number("noOfCalibrationRecords", 1));
CORVANE_RECORD(Gen1ControlIdentification, Number("typeOfTachographCardId", 1), Hex("cardStructureVersion", 2),
               Number("noOfControlActivityRecords", 2));
CORVANE_RECORD(Gen1CompanyIdentification, Number("typeOfTachographCardId", 1), Hex("cardStructureVersion", 2),
               Number("noOfCompanyActivityRecords", 2));

const RecordDecl* Gen1IdentificationOf(std::uint8_t cardType) {
    switch (static_cast<CardType>(cardType)) {
        case CardType::Driver: return &Gen1DriverIdentification;
        case CardType::Workshop: return &Gen1WorkshopIdentification;
        case CardType::Control: return &Gen1ControlIdentification;
        case CardType::Company: return &Gen1CompanyIdentification;
    }
    return nullptr;
}

using namespace CardTypeBits;

// base + width × factor × count bytes, count named by a field of
// Application_Identification; up to `most` where the size is a range.
struct Gen1Size {
    std::uint16_t fid;
    std::uint8_t cardTypes;
    std::size_t base;
    std::size_t width = 0;
    std::string_view count = {};
    std::size_t factor = 1;
    std::size_t most = 0;
};

// The first generation's sizes. Six event types and two fault types; the workshop card's
// Specific_Conditions holds 2 records, the driver card's 56 (workshop cards
// written with 56 are let through).
constexpr Gen1Size kGen1Sizes[] = {
    {0x0501, D, Gen1DriverIdentification.size},
    {0x0501, W, Gen1WorkshopIdentification.size},
    {0x0501, C, Gen1ControlIdentification.size},
    {0x0501, K, Gen1CompanyIdentification.size},
    {0xC100, All, 194},
    {0xC108, All, 194},
    {0x0520, D, 143},
    {0x0520, W | C, 211},
    {0x0520, K, 139},
    {0x050E, D, 4},
    {0x0509, W, 2},
    {0x050A, W, 3, 105, "noOfCalibrationRecords"},
    {0x0521, D, 53},
    {0x0502, D | W, 0, 24, "noOfEventsPerType", 6},
    {0x0503, D | W, 0, 24, "noOfFaultsPerType", 2},
    {0x0504, D | W, 4, 1, "activityStructureLength"},
    {0x0505, D | W, 2, 31, "noOfCardVehicleRecords"},
    {0x0506, D | W, 1, 10, "noOfCardPlaceRecords"},
    {0x0507, D | W, 19},
    {0x0508, D | W, 46},
    {0x0522, D, 280},
    {0x0522, W, 10, 0, {}, 1, 280},
    {0x050C, C, 2, 46, "noOfControlActivityRecords"},
    {0x050D, K, 2, 46, "noOfCompanyActivityRecords"},
};

std::optional<SizeRange> Gen1Allowed(std::uint16_t fid, std::uint8_t cardType, ByteView identification) {
    const auto bit = static_cast<std::uint8_t>(1u << cardType);
    const auto* rule = std::find_if(std::begin(kGen1Sizes), std::end(kGen1Sizes),
                                    [&](const Gen1Size& s) { return s.fid == fid && (s.cardTypes & bit); });
    if (rule == std::end(kGen1Sizes)) return std::nullopt;
    std::size_t size = rule->base;
    if (rule->width) {
        const RecordDecl* decl = Gen1IdentificationOf(cardType);
        if (!decl || identification.size() != decl->size) return std::nullopt;
        const std::int64_t count = Record(decl, identification, nullptr)[rule->count].Value();
        size += rule->width * rule->factor * static_cast<std::size_t>(count);
    }
    return SizeRange{size, std::max(size, rule->most)};
}

}  // namespace

std::optional<SizeRange> AllowedSize(const TachographApplication* app, const EfSpec& ef, std::uint8_t cardType,
                                     ByteView applicationIdentification) {
    // EF ICC (CardIccIdentification) and EF IC (CardChipIdentification).
    if (!app) return ef.fid == 0x0002 ? SizeRange{25, 25} : ef.fid == 0x0005 ? SizeRange{8, 8} : std::optional<SizeRange>();
    if (cardType < 1 || cardType > 4) return std::nullopt;
    if (app->dataTag == 0) return Gen1Allowed(ef.fid, cardType, applicationIdentification);
    const auto* file = VYTachoData::Gen2::FindCardG2File(ef.fid);
    if (!file) return std::nullopt;
    const auto size = file->SizeOn(static_cast<VYTachoData::Gen2::CardKind>(cardType));
    if (!size.Present()) return std::nullopt;
    return SizeRange{size.min, size.max};
}

SizeRange SignatureSize(const TachographApplication& app, ByteView signingCertificate) {
    if (app.dataTag == 0) return {128, 128};
    try {
        const auto certificate = VYTachoData::EccCertificate::Parse(signingCertificate);
        if (const std::size_t width = VYTachoData::ecc::ScalarSize(certificate.PublicKey())) return {2 * width, 2 * width};
    } catch (const std::exception&) {
        // Judged by the signature check later; here only the length counts.
    }
    return {64, 128};
}

}  // namespace cardreader
