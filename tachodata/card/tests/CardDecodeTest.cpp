/*
 * Tests Card::setValue on whole card files that CardSynth builds from the built-in test PKI, or
 * that File assembles from hand-made entries. Covered are signature validation per EF, the
 * correction of overstated lengths, the order of cyclic lists and the skipping of unused slots,
 * unknown FIDs and entry types, and the TachoError number each malformed file raises. DataOffset
 * and DataIndex locate a single data byte of a synthesized EF so that one test can flip it. The
 * registry is shared by the whole suite.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "card/Card.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

using tachosynth::CardKind;
using tachosynth::CardSynth;
using tachosynth::CardSynthOptions;

class CardDecode : public ::testing::Test {
protected:
    // The registry is created before the first test of the suite runs and deleted after the last
    // one, so every test sees the same instance.
    static void SetUpTestSuite() { registry_ = new tachosynth::ScopedTestRegistry(); }
    static void TearDownTestSuite() { delete registry_; }

    // With wrap left at true the synthesized cyclic buffers have wrapped. The unused-slots test
    // passes false to get a workshop card whose calibration list has not wrapped.
    static CardSynth Synth(CardKind kind, bool wrap = true) {
        CardSynthOptions o;
        o.kind = kind;
        o.wrap = wrap;
        return CardSynth(tachosynth::TestPki::Builtin(), o);
    }
    // Checks the four card objects in a fixed order and falls back to the company card. The tests
    // call it only on cards that have exactly one object set, as the first test asserts.
    static CardObject* Object(const Card& card) {
        if (card.DriverCard()) return card.DriverCard().get();
        if (card.WorkshopCard()) return card.WorkshopCard().get();
        if (card.ControlCard()) return card.ControlCard().get();
        return card.CompanyCard().get();
    }

    static tachosynth::ScopedTestRegistry* registry_;
};
// The static member is defined outside the class because it is declared there without inline.
tachosynth::ScopedTestRegistry* CardDecode::registry_ = nullptr;

TEST_F(CardDecode, EveryCardTypeDecodesWithValidSignatures) {
    for (CardKind kind : {CardKind::Driver, CardKind::Workshop, CardKind::Control, CardKind::Company}) {
        const CardSynth synth = Synth(kind);
        Card card;
        card.setValue(synth.File());
        ASSERT_TRUE(card.CardType());
        EXPECT_EQ(card.CardType()->Value(), static_cast<int>(kind));
        EXPECT_EQ(card.CertificateType(), 1);
        // The double negation turns each shared pointer into 0 or 1, so their sum counts the card
        // objects that exist.
        const int set = !!card.DriverCard() + !!card.WorkshopCard() + !!card.ControlCard() + !!card.CompanyCard();
        ASSERT_EQ(set, 1);
        CardObject* object = Object(card);
        ASSERT_TRUE(object->CardIccIdentification());
        ASSERT_TRUE(object->CardChipIdentification());
        ASSERT_TRUE(object->CardCertificate());
        for (const auto& ef : synth.EFs()) {
            // Only EFs for which the synth wrote a signature have something to verify.
            if (ef.signature.empty()) continue;
            auto decoded = object->EF(ef.fid);
            ASSERT_TRUE(decoded) << std::hex << ef.fid;
            EXPECT_TRUE(decoded->Validation()) << static_cast<int>(kind) << " " << std::hex << ef.fid;
            // The decoded signature must be the very bytes the synth wrote, not merely one that
            // verifies.
            EXPECT_EQ(decoded->Signature()->Value(), ef.signature);
        }
        // The card object shares the certificates that verify its EFs.
        EXPECT_EQ(object->CardCertificate()->Value(),
                  tachosynth::TestPki::Builtin().EquipmentCertificate(
                      kind == CardKind::Driver     ? tachosynth::Equipment::DriverCard
                      : kind == CardKind::Workshop ? tachosynth::Equipment::WorkshopCard
                      : kind == CardKind::Control  ? tachosynth::Equipment::ControlCard
                                                   : tachosynth::Equipment::CompanyCard));
    }
}

// Offset of the file byte that holds ef's data byte at index, found by walking the entries.
std::size_t DataOffset(const Bytes& file, std::uint16_t fid, std::size_t index) {
    // The walk visits every entry and keeps the last data entry of the FID. The 5 skips its header
    // of two FID bytes, one type byte and two length bytes; for example, an entry at offset 24
    // with index 3 gives 32. If no entry matches, the result stays 0.
    std::size_t found = 0;
    ForEachCardEntry(file, [&](const CardEntry& e) {
        if (e.fid == fid && e.IsData()) found = e.offset + 5 + index;
    });
    return found;
}

struct Flip {
    CardKind kind;
    std::uint16_t fid;
    // For DataIndex, kOldestDayDistance replaces this value with a computed offset.
    std::size_t index;  // a byte whose change keeps the EF decodable
};
// Stands for the distance byte of the oldest day record of the activity buffer.
constexpr std::size_t kOldestDayDistance = ~std::size_t{0};

// Turns the sentinel into a real index. The first two data bytes give the oldest record's offset
// in the ring, and 4 skips both pointers. A day record's distance ends 11 bytes in (2 previous
// length, 2 length, 4 date, 2 counter, then 2 distance), and the modulo over the ring size wraps
// past the ring end. With oldest 258, the result is 4 + 269 = 273.
std::size_t DataIndex(const CardSynth& synth, const Flip& f) {
    if (f.index != kOldestDayDistance) return f.index;
    for (const auto& ef : synth.EFs())
        if (ef.fid == f.fid) return 4 + ((ef.data[0] << 8 | ef.data[1]) + 11) % (ef.data.size() - 4);
    return 0;
}

TEST_F(CardDecode, FlippedByteFailsOnlyThatEFsValidation) {
    const Flip flips[] = {
        {CardKind::Driver, CardFid::Identification, 20},        {CardKind::Driver, CardFid::EventsData, 3},
        {CardKind::Driver, CardFid::DriverActivityData, kOldestDayDistance},     {CardKind::Driver, CardFid::VehiclesUsed, 9},
        {CardKind::Driver, CardFid::SpecificConditions, 279},   {CardKind::Driver, CardFid::DrivingLicenceInfo, 52},
        {CardKind::Workshop, CardFid::Calibration, 10},         {CardKind::Workshop, CardFid::CalibrationsSinceDownload, 1},
        {CardKind::Control, CardFid::ControllerActivityData, 9}, {CardKind::Company, CardFid::ApplicationIdentification, 4},
    };
    for (const auto& f : flips) {
        const CardSynth synth = Synth(f.kind);
        Bytes file = synth.File();
        // Flipping only the lowest bit keeps the EF decodable while changing the signed content.
        file[DataOffset(file, f.fid, DataIndex(synth, f))] ^= 0x01;
        Card card;
        card.setValue(file);
        for (const auto& ef : synth.EFs()) {
            if (ef.signature.empty()) continue;
            // Every signed EF must still validate except the flipped one, which shows that the
            // signatures are checked per EF.
            EXPECT_EQ(Object(card)->EF(ef.fid)->Validation(), ef.fid != f.fid) << std::hex << f.fid << " " << ef.fid;
        }
    }
}

// With overstatedLengths the synth declares entry lengths longer than the content. After
// correction, every record count and every signature must come out as with honest lengths.
TEST_F(CardDecode, OverstatedLengthsAreCorrected) {
    for (CardKind kind : {CardKind::Driver, CardKind::Workshop}) {
        CardSynthOptions o;
        o.kind = kind;
        o.overstatedLengths = true;
        const CardSynth synth(tachosynth::TestPki::Builtin(), o);
        Card card;
        card.setValue(synth.File());
        const auto* object = static_cast<const ActivityCard*>(Object(card));
        // 6 * 12 = 72 event records on a driver card and 6 * 3 = 18 on a workshop card. A length
        // left uncorrected would misplace the following entries and break their validation below.
        EXPECT_EQ(object->CardEventData()->NoOfCardEvents(), 6 * (kind == CardKind::Driver ? 12 : 3));
        for (const auto& ef : synth.EFs()) {
            if (!ef.signature.empty()) {
                EXPECT_TRUE(Object(card)->EF(ef.fid)->Validation()) << std::hex << ef.fid;
            }
        }
    }
}

TEST_F(CardDecode, WrappedDriverCardListsComeOldestFirst) {
    const CardSynth synth = Synth(CardKind::Driver);
    Card card;
    card.setValue(synth.File());
    const auto driver = card.DriverCard();

    // The oldest day lies behind the newest in the ring: the buffer wrapped.
    // It names no previous record, as the data dictionary requires.
    for (const auto& ef : synth.EFs()) {
        if (ef.fid == CardFid::DriverActivityData) {
            // The pointers are big-endian 16-bit offsets into the ring that follows the first 4
            // bytes; the oldest lying above the newest means the buffer wrapped.
            const std::size_t oldest = static_cast<std::size_t>(ef.data[0] << 8 | ef.data[1]);
            EXPECT_GT(oldest, static_cast<std::size_t>(ef.data[2] << 8 | ef.data[3]));
            // The oldest record's previous-length field must be zero.
            EXPECT_EQ(ef.data[4 + oldest] << 8 | ef.data[4 + oldest + 1], 0);
        }
    }
    const auto activity = driver->CardDriverActivity();
    EXPECT_FALSE(activity->Damage());
    ASSERT_EQ(activity->NoOfActivityDaylyRecords(), static_cast<int>(synth.ActivityDays().size()));
    // Item is 1-based while ActivityDays is 0-based, hence i - 1.
    for (int i = 1; i <= activity->Count(); ++i)
        EXPECT_EQ(static_cast<std::uint32_t>(activity->Item(i)->ActivityRecordDate()->Value()), synth.ActivityDays()[i - 1]);

    // Every slot written, the oldest ones overwritten: all 84 in order of first use.
    const auto vehicles = driver->CardVehiclesUsed();
    ASSERT_EQ(vehicles->NoOfCardVehiclesUsed(), 84);
    // Strictly rising start odometers show that the records come in order of first use even though
    // the ring wrapped.
    for (int i = 2; i <= vehicles->Count(); ++i)
        EXPECT_LT(vehicles->Item(i - 1)->VehicleOdometerBegin()->Value(), vehicles->Item(i)->VehicleOdometerBegin()->Value());
    // 112 places and 56 specific conditions (280 bytes of 5-byte records) mean every slot of these
    // lists is filled.
    EXPECT_EQ(driver->CardPlaceDailyWorkPeriod()->NoOfPlaceDailyWorkPeriod(), 112);
    EXPECT_EQ(driver->SpecificConditions()->NoOfSpecificConditions(), 56);
    // The holder surname comes back as UTF-8, with its non-ASCII letter as a two-byte sequence.
    EXPECT_EQ(driver->DriverCardIdentification()->DriverCardHolderIdentification()->CardHolderName()->HolderSurename()->ToString(),
              "M\xC3\xBCller");
}

TEST_F(CardDecode, UnusedSlotsOfCyclicListsAreSkipped) {
    // Vehicles used with pointer 0 and 84 slots of which only slot 0 was written.
    const CardSynth synth = Synth(CardKind::Driver);
    Bytes file;
    for (const auto& ef : synth.EFs()) {
        Bytes data = ef.data;
        // Keeps the two pointer bytes and the first 31-byte record, zeroes every later slot and
        // sets the pointer to 0; the comma operator lets a single if do both.
        if (ef.fid == CardFid::VehiclesUsed) std::fill(data.begin() + 2 + 31, data.end(), 0), data[0] = data[1] = 0;
        // Entries are rebuilt with type 0 only, so the file carries no signature entries at all.
        const Bytes entry = CardSynth::Entry(ef.fid, 0, data, data.size());
        file.insert(file.end(), entry.begin(), entry.end());
    }
    Card card;
    card.setValue(file);
    EXPECT_EQ(card.DriverCard()->CardVehiclesUsed()->NoOfCardVehiclesUsed(), 1);

    const CardSynth unwrapped = Synth(CardKind::Workshop, false);
    Card workshop;
    workshop.setValue(unwrapped.File());
    // Unwrapped, all 88 slots hold records, and the count matches the stored total.
    EXPECT_EQ(workshop.WorkshopCard()->WorkshopCardCalibrationData()->NoOfWorkshopCardCalibrationRecords(), 88);
    EXPECT_EQ(workshop.WorkshopCard()->WorkshopCardCalibrationData()->CalibrationTotalNumber(), 88);
}

// A card file built from (fid, type, content) entries.
Bytes File(std::initializer_list<std::tuple<std::uint16_t, std::uint8_t, Bytes>> entries) {
    // Each entry declares exactly its content size, so no length correction applies here.
    Bytes file;
    for (const auto& [fid, type, content] : entries) {
        const Bytes e = CardSynth::Entry(fid, type, content, content.size());
        file.insert(file.end(), e.begin(), e.end());
    }
    return file;
}

// Its first byte is the card type, 1 for a driver card; one test below sets it to 5.
const Bytes kDriverAppId{1, 1, 0, 12, 24, 0x35, 0xD0, 0, 84, 112};

TEST_F(CardDecode, UnknownFidsAndEntryTypesAreSkipped) {
    // A first byte of 2 makes this a workshop card.
    const Bytes workshopAppId{2, 1, 0, 3, 6, 1, 0xEC, 0, 8, 8, 88};
    Card card;
    // In order: an unknown FID, a driver card's EF on a workshop card, and a type-2 entry are all
    // skipped before the real data entry. That entry's 0, 5 gives 5, while the skipped 9, 9 would
    // have given 0x0909.
    card.setValue(File({{CardFid::ApplicationIdentification, 0, workshopAppId},
                        {0x050B, 0, Bytes(7, 1)},
                        {CardFid::CardDownload, 0, Bytes(4, 1)},  // a driver card's EF
                        {CardFid::CalibrationsSinceDownload, 2, Bytes(2, 9)},
                        {CardFid::CalibrationsSinceDownload, 0, Bytes{0, 5}}}));
    ASSERT_TRUE(card.WorkshopCard());
    EXPECT_EQ(card.WorkshopCard()->NoOfCalibrationsSinceDownload()->Calibrations(), 5);
    EXPECT_EQ(card.WorkshopCard()->EF(CardFid::CardDownload), nullptr);
}

TEST_F(CardDecode, UnknownCardTypeMakesNoCardObject) {
    Bytes appId = kDriverAppId;
    appId[0] = 5;
    Card card;
    // A card type with no known card object still lets its data and signature entries pass without
    // an error.
    card.setValue(File({{CardFid::ApplicationIdentification, 0, appId}, {CardFid::CardDownload, 0, Bytes(4, 1)},
                        {CardFid::CardDownload, 1, Bytes(128, 1)}}));
    EXPECT_EQ(card.CardType()->Value(), 5);
    EXPECT_FALSE(card.DriverCard() || card.WorkshopCard() || card.ControlCard() || card.CompanyCard());
}

struct Failure {
    const char* name;
    Bytes file;
    // The TachoError number that decoding the file must raise.
    int number;
};

TEST_F(CardDecode, Failures) {
    const Failure cases[] = {
        {"EF before the application identification", File({{CardFid::CardDownload, 0, Bytes(4, 1)}}), kInvalidFileFormat},
        {"no application identification", File({{CardFid::Icc, 0, Bytes(25, 0)}}), kInvalidFileFormat},
        {"signature without its data",
         File({{CardFid::ApplicationIdentification, 0, kDriverAppId}, {CardFid::CardDownload, 1, Bytes(128, 1)}}),
         kInvalidFileFormat},
        {"checked width", File({{CardFid::ApplicationIdentification, 0, kDriverAppId}, {CardFid::CardDownload, 0, Bytes(3, 1)}}),
         kInvalidPropertyValue},
        {"specific conditions of 15 bytes",
         File({{CardFid::ApplicationIdentification, 0, kDriverAppId}, {CardFid::SpecificConditions, 0, Bytes(15, 0)}}),
         kInvalidPropertyValue},
        {"certificate of 100 bytes", File({{CardFid::CardCertificate, 0, Bytes(100, 0)}}), kInvalidPropertyValue},
        {"empty application identification", File({{CardFid::ApplicationIdentification, 0, {}}}), kInvalidPropertyValue},
    };
    for (const auto& c : cases) {
        Card card;
        try {
            card.setValue(c.file);
            // Reaching this line means setValue returned normally, which is a failure for every
            // case.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.name;
        }
    }
}

TEST_F(CardDecode, ObjectsDecodedBeforeAnErrorStay) {
    Card card;
    // The 5-byte Current_Usage entry raises the error after the download EF has already been
    // decoded.
    EXPECT_THROW(card.setValue(File({{CardFid::ApplicationIdentification, 0, kDriverAppId},
                                     {CardFid::CardDownload, 0, Bytes{0, 0, 0, 9}},
                                     {CardFid::CurrentUsage, 0, Bytes(5, 0)}})),
                 TachoError);
    ASSERT_TRUE(card.DriverCard());
    // The download time is 9, read from the big-endian bytes 0, 0, 0, 9.
    EXPECT_EQ(card.DriverCard()->LastCardDownload()->LastCardDownloadTime()->Value(), 9);
    // The current use object is present after the error as well.
    EXPECT_TRUE(card.DriverCard()->CardCurrentUse());
}

}  // namespace
}  // namespace VYTachoData
