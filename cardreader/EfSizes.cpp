/*
 * Gives the byte lengths an EF may have on each card type. First-generation sizes come from
 * kGen1Sizes. A row there is either a fixed size, or base plus width × factor × a count read from
 * the card's own Application_Identification, decoded with that card type's record layout.
 * Second-generation sizes come from the G2 file table, whatever the counts say. DictionarySize
 * gives the range the dictionary allows regardless of stated counts. SignatureSize derives the
 * signature length from the generation or the signing certificate's curve.
 */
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

// A value that is no CardType enumerator falls through the switch and returns nullptr.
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
// Application_Identification. `dictionary`: the sizes the data dictionary
// allows on the card type (for a count, over the counts it allows); none:
// base exactly.
struct Gen1Size {
    std::uint16_t fid;
    // Bit mask of card types, bit 1 << cardType, as tested in Gen1RuleOf.
    std::uint8_t cardTypes;
    std::size_t base;
    // Zero marks a row without a count: its size is the dictionary range, or base exactly.
    std::size_t width = 0;
    std::string_view count = {};
    std::size_t factor = 1;
    // A zero max means no range is given; DictionaryOf then uses base for both ends.
    SizeRange dictionary = {};
};

// The first generation's sizes. Six event types and two fault types; the
// workshop card's Specific_Conditions holds 2 records, the driver card's 56
// (workshop cards written with 56 are let through).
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
    {0x050A, W, 3, 105, "noOfCalibrationRecords", 1, {3 + 105 * 88, 3 + 105 * 255}},
    {0x0521, D, 53},
    {0x0502, D, 0, 24, "noOfEventsPerType", 6, {6 * 24 * 6, 6 * 24 * 12}},
    {0x0502, W, 0, 24, "noOfEventsPerType", 6, {6 * 24 * 3, 6 * 24 * 3}},
    {0x0503, D, 0, 24, "noOfFaultsPerType", 2, {2 * 24 * 12, 2 * 24 * 24}},
    {0x0503, W, 0, 24, "noOfFaultsPerType", 2, {2 * 24 * 6, 2 * 24 * 6}},
    {0x0504, D, 4, 1, "activityStructureLength", 1, {4 + 5544, 4 + 13776}},
    {0x0504, W, 4, 1, "activityStructureLength", 1, {4 + 198, 4 + 492}},
    {0x0505, D, 2, 31, "noOfCardVehicleRecords", 1, {2 + 31 * 84, 2 + 31 * 200}},
    {0x0505, W, 2, 31, "noOfCardVehicleRecords", 1, {2 + 31 * 4, 2 + 31 * 8}},
    {0x0506, D, 1, 10, "noOfCardPlaceRecords", 1, {1 + 10 * 84, 1 + 10 * 112}},
    {0x0506, W, 1, 10, "noOfCardPlaceRecords", 1, {1 + 10 * 6, 1 + 10 * 8}},
    {0x0507, D | W, 19},
    {0x0508, D | W, 46},
    {0x0522, D, 280},
    {0x0522, W, 10, 0, {}, 1, {10, 280}},
    {0x050C, C, 2, 46, "noOfControlActivityRecords", 1, {2 + 46 * 230, 2 + 46 * 520}},
    {0x050D, K, 2, 46, "noOfCompanyActivityRecords", 1, {2 + 46 * 230, 2 + 46 * 520}},
};

const Gen1Size* Gen1RuleOf(std::uint16_t fid, std::uint8_t cardType) {
    // Card types 1 to 4 give bits 2, 4, 8 and 16. The first row whose fid matches and whose mask
    // holds the bit is returned.
    const auto bit = static_cast<std::uint8_t>(1u << cardType);
    const auto* rule = std::find_if(std::begin(kGen1Sizes), std::end(kGen1Sizes),
                                    [&](const Gen1Size& s) { return s.fid == fid && (s.cardTypes & bit); });
    return rule == std::end(kGen1Sizes) ? nullptr : rule;
}

// For example, the workshop 0522 row gives 10 to 280; the driver 0522 row, which has no range,
// gives 280 to 280.
SizeRange DictionaryOf(const Gen1Size& rule) {
    return rule.dictionary.max ? rule.dictionary : SizeRange{rule.base, rule.base};
}

std::optional<SizeRange> Gen1Allowed(std::uint16_t fid, std::uint8_t cardType, ByteView identification) {
    const Gen1Size* rule = Gen1RuleOf(fid, cardType);
    if (!rule) return std::nullopt;
    // Rows without a width read no count, so the workshop's 0522 may be any length from 10 to 280.
    if (!rule->width) return DictionaryOf(*rule);
    const RecordDecl* decl = Gen1IdentificationOf(cardType);
    // The count is decoded only when Application_Identification has exactly its type's record
    // length; otherwise no size is given.
    if (!decl || identification.size() != decl->size) return std::nullopt;
    const std::int64_t count = Record(decl, identification, nullptr)[rule->count].Value();
    // For example, a driver card stating activityStructureLength 13776 gives 4 + 1 × 1 × 13776 =
    // 13780; noOfEventsPerType 12 gives 0 + 24 × 6 × 12 = 1728.
    const std::size_t size = rule->base + rule->width * rule->factor * static_cast<std::size_t>(count);
    // A stated count yields one exact size; whether the count itself lies within the dictionary
    // range is checked through DictionarySize.
    return SizeRange{size, size};
}

// The second generation's sizes are the data dictionary's, whatever the counts.
std::optional<SizeRange> Gen2Allowed(std::uint16_t fid, std::uint8_t cardType) {
    // An FID missing from the G2 table, or not present on this card kind, gives no size.
    const auto* file = VYTachoData::Gen2::FindCardG2File(fid);
    if (!file) return std::nullopt;
    // The card type byte is cast straight to CardKind, so both numberings have to agree for types
    // 1 to 4.
    const auto size = file->SizeOn(static_cast<VYTachoData::Gen2::CardKind>(cardType));
    if (!size.Present()) return std::nullopt;
    return SizeRange{size.min, size.max};
}

}  // namespace

// With no application, only the master file's 0002 (25 bytes) and 0005 (8 bytes) have sizes. A
// dataTag of 0 uses the first-generation table and counts; any other dataTag uses the G2 table.
std::optional<SizeRange> AllowedSize(const TachographApplication* app, const EfSpec& ef, std::uint8_t cardType,
                                     ByteView applicationIdentification) {
    // EF ICC (CardIccIdentification) and EF IC (CardChipIdentification).
    if (!app) return ef.fid == 0x0002 ? SizeRange{25, 25} : ef.fid == 0x0005 ? SizeRange{8, 8} : std::optional<SizeRange>();
    // Card type 0, which is passed before Application_Identification has been read, or any value
    // above 4 gives no size.
    if (cardType < 1 || cardType > 4) return std::nullopt;
    if (app->dataTag == 0) return Gen1Allowed(ef.fid, cardType, applicationIdentification);
    return Gen2Allowed(ef.fid, cardType);
}

// Unlike AllowedSize, ignores the stated counts. For example, the driver's 0504 gives 4 + 5544 to
// 4 + 13776, that is 5548 to 13780.
std::optional<SizeRange> DictionarySize(const TachographApplication& app, const EfSpec& ef, std::uint8_t cardType) {
    if (cardType < 1 || cardType > 4) return std::nullopt;
    if (app.dataTag != 0) return Gen2Allowed(ef.fid, cardType);
    const Gen1Size* rule = Gen1RuleOf(ef.fid, cardType);
    return rule ? std::optional(DictionaryOf(*rule)) : std::nullopt;
}

SizeRange SignatureSize(const TachographApplication& app, ByteView signingCertificate) {
    // A dataTag of 0 always gives exactly 128, whatever certificate is passed.
    if (app.dataTag == 0) return {128, 128};
    try {
        const auto certificate = VYTachoData::EccCertificate::Parse(signingCertificate);
        // r and s each take the curve's scalar size, so a 32-byte scalar gives exactly 64 bytes; a
        // scalar size of 0 falls through to the range below.
        if (const std::size_t width = VYTachoData::ecc::ScalarSize(certificate.PublicKey())) return {2 * width, 2 * width};
    } catch (const std::exception&) {
        // Judged by the signature check later; here only the length counts.
    }
    // Without a parsable certificate or a known scalar size, any length from 64 to 128 passes.
    return {64, 128};
}

}  // namespace cardreader
