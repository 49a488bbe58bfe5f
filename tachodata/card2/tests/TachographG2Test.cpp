/*
 * Tests decoding of the second-generation application of card files built by a synthesiser. Each
 * test synthesises a card of a given kind and structure version, with or without the
 * first-generation application, and decodes it through Card::setValue. It then compares the
 * decoded EFs, records and signature verifications with what was written. Damaged inputs are made
 * by flipping a byte found by walking the entries, by cutting files, or by assembling entries by
 * hand. They must either decode or raise a TachoError. The fixture keeps one test registry for the
 * whole suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CardSynthG2.h"
#include "TestRegistry.h"
#include "card/Card.h"
#include "card2/TachographG2.h"
#include "records/RecordVisitor.h"
#include "values/SignatureChecks.h"
#include "values/TachoError.h"

namespace VYTachoData::Gen2 {
namespace {

using tachosynth::CardSynth;
using tachosynth::CardSynthG2;
using tachosynth::CardSynthG2Options;

class TachographG2Test : public ::testing::Test {
protected:
    // The registry is created before the first test of the suite and deleted after the last, so
    // every test decodes with it in place.
    static void SetUpTestSuite() { registry_ = new tachosynth::ScopedTestRegistry(); }
    static void TearDownTestSuite() { delete registry_; }

    // version 2 makes the decoded card report structure version 0x0101, version 1 gives 0x0100.
    // firstGeneration puts the first-generation application into the same file.
    static CardSynthG2 Synth(CardKind kind, int version = 2, bool firstGeneration = true) {
        CardSynthG2Options o;
        o.card.kind = static_cast<tachosynth::CardKind>(kind);
        o.version = version;
        o.firstGeneration = firstGeneration;
        return CardSynthG2(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o);
    }
    // Exceptions from setValue are not caught here, so a decoding error fails the calling test.
    static Card Decode(const Bytes& file) {
        Card card;
        card.setValue(file);
        return card;
    }

    static tachosynth::ScopedTestRegistry* registry_;
};
tachosynth::ScopedTestRegistry* TachographG2Test::registry_ = nullptr;

// Offset of the file byte that holds the data byte at index of a second-generation EF.
std::size_t DataOffset(const Bytes& file, std::uint16_t fid, std::size_t index) {
    // Stays 0 when no second-generation data entry has that identifier; when several do, the last
    // one found wins.
    std::size_t found = 0;
    ForEachCardEntry(file, [&](const CardEntry& e) {
        // The 5 skips the entry header: two identifier bytes, a type byte and two length bytes.
        if (e.fid == fid && e.type == static_cast<std::uint8_t>(CardEntryType::DataG2)) found = e.offset + 5 + index;
    });
    return found;
}

// For every kind and both versions, each written EF must decode with a layout, at least one record
// and the same data bytes. A signed EF must also verify against the test root.
TEST_F(TachographG2Test, BothApplicationsDecodeWithEverySignatureValid) {
    for (CardKind kind : kAllCardKinds)
        for (int version : {1, 2}) {
            SCOPED_TRACE("card type " + std::to_string(static_cast<int>(kind)) + " version " + std::to_string(version));
            const CardSynthG2 synth = Synth(kind, version);
            const Card card = Decode(synth.File());
            ASSERT_TRUE(card.CardType());
            EXPECT_EQ(card.CardType()->Value(), static_cast<int>(kind));
            const auto g2 = card.TachographG2();
            ASSERT_TRUE(g2);
            EXPECT_EQ(g2->TypeOfTachographCardId(), static_cast<int>(kind));
            EXPECT_EQ(g2->CardStructureVersion(), version == 2 ? 0x0101 : 0x0100);
            // Equal counts, together with finding every written identifier, mean the decoder adds
            // no EF the synthesiser did not write.
            ASSERT_EQ(g2->EFs().size(), synth.EFs().size());
            for (const auto& written : synth.EFs()) {
                const CardG2EF* ef = g2->EF(written.fid);
                ASSERT_NE(ef, nullptr) << std::hex << written.fid;
                ASSERT_NE(ef->layout, nullptr) << std::hex << written.fid;
                ASSERT_TRUE(ef->head || !ef->items.empty()) << std::hex << written.fid;
                EXPECT_TRUE(std::equal(ef->Data().begin(), ef->Data().end(), written.data.begin(), written.data.end()));
                EXPECT_EQ(ef->Signed(), !written.signature.empty());
                if (!ef->Signed()) continue;
                EXPECT_TRUE(ef->verification.valid) << std::hex << written.fid << " " << ef->verification.failed << ": "
                                                    << ef->verification.reason;
                EXPECT_EQ(ef->verification.root, Gen2Root::Test);
            }
        }
}

// The 200 vehicle records match the noOfCardVehicleUnitRecords value the application
// identification declares.
TEST_F(TachographG2Test, RecordsReadAsWritten) {
    const CardSynthG2 synth = Synth(CardKind::Driver);
    const Card card = Decode(synth.File());
    const auto g2 = card.TachographG2();
    const CardG2EF* identification = g2->EF(CardG2Fid::Identification);
    EXPECT_EQ(identification->Name(), "DriverCardIdentification");
    // The expected surname contains a two-byte UTF-8 sequence, so the name must come out converted
    // to UTF-8.
    EXPECT_EQ((*identification->head)["driverCardHolderIdentification.cardHolderName.holderSurname"].ToString(),
              "M\xC3\xBCller");
    const CardG2EF* vehicles = g2->EF(CardG2Fid::VehiclesUsed);
    ASSERT_EQ(vehicles->items.size(), 200u);
    EXPECT_EQ(vehicles->items[0]["vehicleIdentificationNumber"].ToString().size(), 17u);
    const CardG2EF* application = g2->EF(CardG2Fid::ApplicationIdentification);
    EXPECT_EQ((*application->head)["noOfCardVehicleUnitRecords"].Value(), 200);
    EXPECT_EQ(g2->EF(CardG2Fid::LoadUnloadOperations)->items.size(), 1624u);
    EXPECT_EQ(g2->EF(CardG2Fid::BorderCrossings)->items[5]["countryLeft"].Value(), 13);
    // The day records of both applications are the same, read by the same walk.
    ASSERT_TRUE(g2->CardDriverActivity());
    EXPECT_EQ(g2->CardDriverActivity()->Count(), card.DriverCard()->CardDriverActivity()->Count());
    // Both counts equal the activity days the synthesiser wrote into the first-generation
    // application.
    EXPECT_EQ(g2->CardDriverActivity()->Count(), static_cast<int>(synth.FirstGeneration().ActivityDays().size()));
    // Wrapped lists come oldest first: the newest pointer lies inside the list.
    EXPECT_LT((*vehicles->head)["vehiclePointerNewestRecord"].Value(), 199);
    // Their first fields (odometer, time stamps) grow record by record.
    for (const std::uint16_t fid : {CardG2Fid::VehiclesUsed, CardG2Fid::GnssPlaces, CardG2Fid::LoadUnloadOperations}) {
        const auto& items = g2->EF(fid)->items;
        // The first field's name is taken from each EF's record declaration, so the loop needs no
        // field name per EF.
        const std::string_view first = items[0].Decl()->fields[0].name;
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_LT(items[i - 1][first].Value(), items[i][first].Value()) << std::hex << fid << " " << std::dec << i;
    }
}

// Without the first-generation application, the card type and the first-generation card objects
// stay empty. The ICC identification and the second-generation application still decode, and their
// signatures still verify.
TEST_F(TachographG2Test, FileWithOnlyTheSecondGenerationDecodes) {
    for (CardKind kind : kAllCardKinds) {
        const Card card = Decode(Synth(kind, 2, false).File());
        EXPECT_FALSE(card.CardType());
        EXPECT_FALSE(card.DriverCard() || card.WorkshopCard() || card.ControlCard() || card.CompanyCard());
        EXPECT_TRUE(card.CardIccIdentification());
        ASSERT_TRUE(card.TachographG2());
        EXPECT_EQ(card.TachographG2()->TypeOfTachographCardId(), static_cast<int>(kind));
        for (const CardG2EF& ef : card.TachographG2()->EFs())
            if (ef.Signed()) {
                EXPECT_TRUE(ef.verification.valid) << std::hex << ef.fid;
            }
    }
}

// A changed data byte fails exactly its EF; a changed certificate fails every EF with the step named.
TEST_F(TachographG2Test, FlippedByteFailsOnlyThatEntry) {
    // Each flip names the card kind, the EF, the index of the data byte to change and the step the
    // failed verification must name.
    struct Flip {
        CardKind kind;
        std::uint16_t fid;
        std::size_t index;
        const char* failed;  // what the verification names for the flipped EF
    };
    const Flip flips[] = {
        {CardKind::Driver, CardG2Fid::Identification, 20, "signature"},
        {CardKind::Driver, CardG2Fid::EventsData, 3, "signature"},
        {CardKind::Driver, CardG2Fid::DriverActivityData, 100, "signature"},
        {CardKind::Driver, CardG2Fid::GnssPlaces, 40, "signature"},
        {CardKind::Driver, CardG2Fid::LoadUnloadOperations, 1000, "signature"},
        {CardKind::Driver, CardG2Fid::VuConfiguration, 3000, "signature"},
        {CardKind::Workshop, CardG2Fid::Calibration, 10, "signature"},
        {CardKind::Workshop, CardG2Fid::CalibrationAddData, 30, "signature"},
        {CardKind::Control, CardG2Fid::ControllerActivityData, 9, "signature"},
        {CardKind::Company, CardG2Fid::ApplicationIdentificationV2, 3, "signature"},
        {CardKind::Driver, CardG2Fid::CaCertificate, 30, "member-state certificate"},
        {CardKind::Company, CardG2Fid::CardMaCertificate, 30, "card certificate"},
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(std::to_string(f.fid));
        const CardSynthG2 synth = Synth(f.kind);
        Bytes file = synth.File();
        // Inverting the lowest bit changes exactly one data byte inside the second-generation data
        // entry, not in any other entry that shares the identifier.
        file[DataOffset(file, f.fid, f.index)] ^= 0x01;
        const Card card = Decode(file);
        // An EF the catalogue lists as unsigned is a certificate here; damaging it breaks the
        // chain, so every signed EF must fail.
        const bool certificate = !FindCardG2File(f.fid)->isSigned;
        for (const CardG2EF& ef : card.TachographG2()->EFs()) {
            if (!ef.Signed()) continue;
            // hit marks an EF that must fail: every signed EF after a certificate flip, otherwise
            // only the flipped one.
            const bool hit = certificate || ef.fid == f.fid;
            EXPECT_EQ(ef.verification.valid, !hit) << std::hex << ef.fid;
            if (hit) {
                EXPECT_EQ(ef.verification.failed, f.failed) << std::hex << ef.fid;
            }
        }
        // The first generation is untouched.
        for (const auto& ef : synth.FirstGeneration().EFs()) {
            if (ef.signature.empty()) continue;
            // Picks whichever first-generation card object was decoded; its signed EFs must still
            // validate, since the flip lay in a second-generation entry.
            const auto& object = *(card.DriverCard()     ? static_cast<const CardObject*>(card.DriverCard().get())
                                   : card.WorkshopCard() ? card.WorkshopCard().get()
                                   : card.ControlCard()  ? static_cast<const CardObject*>(card.ControlCard().get())
                                                         : card.CompanyCard().get());
            EXPECT_TRUE(object.EF(ef.fid)->Validation()) << std::hex << ef.fid;
        }
    }
}

// Each entry's declared length equals its content size, so the hand-built file is well framed
// unless a case breaks it deliberately.
Bytes Entries(std::initializer_list<std::tuple<std::uint16_t, std::uint8_t, Bytes>> entries) {
    Bytes file;
    for (const auto& [fid, type, content] : entries) {
        const Bytes e = CardSynth::Entry(fid, type, content, content.size());
        file.insert(file.end(), e.begin(), e.end());
    }
    return file;
}

// The content of the application identification entry that begins the hand-built files; it is 17
// bytes long.
const Bytes kDriverAppId{1, 1, 1, 12, 24, 0x35, 0xD0, 0, 200, 0, 112, 1, 0x50, 0, 112, 0, 200};

TEST_F(TachographG2Test, BadEntriesGiveClearErrorsOrAreKeptRaw) {
    // Unknown identifiers are kept raw, next to the known EFs.
    {
        // 0x05F0 is not in the catalogue, so its EF gets no layout and its 7 bytes stay raw in
        // head.
        const Card card = Decode(Entries({{CardG2Fid::ApplicationIdentification, 2, kDriverAppId}, {0x05F0, 2, Bytes(7, 1)}}));
        const CardG2EF* unknown = card.TachographG2()->EF(0x05F0);
        ASSERT_NE(unknown, nullptr);
        EXPECT_EQ(unknown->layout, nullptr);
        EXPECT_EQ(unknown->head->Raw().size(), 7u);
    }
    struct Bad {
        const char* what;
        Bytes file;
    };
    // The last entry of this file is a signature, so cutting 30 bytes leaves a short signature;
    // the end of the test checks that it decodes but fails verification.
    Bytes cut = Synth(CardKind::Driver, 2, false).File();
    cut.resize(cut.size() - 30);  // inside the last signature
    // Unlike the cut signature, a header cut short must raise an error.
    Bytes cutHeader = Synth(CardKind::Company, 2, false).File();
    cutHeader.resize(cutHeader.size() - 64 - 3);  // inside the last entry header
    // The vehicles entry declares one byte more than it holds, so reading by the declared length
    // swallows the first byte of the signature entry that follows.
    Bytes overstated = Entries({{CardG2Fid::ApplicationIdentification, 2, kDriverAppId}});
    for (const Bytes& entry : {CardSynth::Entry(CardG2Fid::VehiclesUsed, 2, Bytes(2 + 48 * 3, 0), 2 + 48 * 3 + 1),
                               CardSynth::Entry(CardG2Fid::VehiclesUsed, 3, Bytes(64, 1), 64)})
        overstated.insert(overstated.end(), entry.begin(), entry.end());
    // The impossible size is a 2-byte pointer, three 48-byte records and 5 stray bytes, 151 in
    // all, which is no whole number of records.
    const Bad bad[] = {
        {"length overstated by one", overstated},
        {"signature without data", Entries({{CardG2Fid::ApplicationIdentification, 2, kDriverAppId},
                                            {CardG2Fid::EventsData, 3, Bytes(64, 1)}})},
        {"second signature", Entries({{CardG2Fid::ApplicationIdentification, 2, kDriverAppId},
                                      {CardG2Fid::ApplicationIdentification, 3, Bytes(64, 1)},
                                      {CardG2Fid::ApplicationIdentification, 3, Bytes(64, 1)}})},
        {"records of an impossible size", Entries({{CardG2Fid::ApplicationIdentification, 2, kDriverAppId},
                                                   {CardG2Fid::VehiclesUsed, 2, Bytes(2 + 48 * 3 + 5, 0)}})},
        {"list shorter than its pointer", Entries({{CardG2Fid::VehiclesUsed, 2, Bytes(1, 0)}})},
        {"entry header cut off", cutHeader},
    };
    // A case that decodes without throwing is a failure, and any TachoError must carry
    // kInvalidFileFormat.
    for (const Bad& b : bad) {
        Card card;
        try {
            card.setValue(b.file);
            ADD_FAILURE() << b.what << " decoded";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat) << b.what;
        }
    }
    // The error names where decoding stopped: the entry of the impossible list.
    Card impossible;
    EXPECT_THROW(impossible.setValue(bad[3].file), TachoError);
    // The application identification entry takes 5 header bytes plus 17 data bytes, so decoding
    // stopped at offset 22, where the vehicles entry starts.
    EXPECT_EQ(impossible.LastEntryOffset(), 5 + kDriverAppId.size());
    // A file cut inside a signature: the signature is short and fails, nothing more.
    const Card shortened = Decode(cut);
    const CardG2EF& last = shortened.TachographG2()->EFs().back();
    EXPECT_TRUE(last.Signed());
    EXPECT_FALSE(last.verification.valid);
}

// Decoding either succeeds or raises a TachoError, and whatever decoded reads
// field by field; nothing else may happen (the sanitizers watch the reads).
TEST_F(TachographG2Test, DamagedFilesNeverReadOutOfBounds) {
    // The visitor discards every value, because the walk itself, not its output, is under test.
    class Reader : public records::RecordVisitor {
        void Begin(std::string_view) override {}
        void End() override {}
        void BeginList(std::string_view) override {}
        void EndList() override {}
        void Text(std::string_view, std::string_view) override {}
        void Number(std::string_view, std::int64_t) override {}
        void Code(std::string_view, std::int64_t, std::string_view) override {}
        void Null(std::string_view) override {}
    } reader;
    // Signature checks are switched off here, so only decoding and reading are exercised.
    SignatureChecks off(false);
    // The fixed seed makes the 300 damaged files the same on every run, so a failure repeats.
    std::mt19937 rng(7);
    const Bytes file = Synth(CardKind::Workshop, 2, false).File();
    for (int i = 0; i < 300; ++i) {
        Bytes damaged = file;
        // Every third file is first cut to a random length below its size, possibly zero; then up
        // to three random bytes are overwritten.
        if (i % 3 == 0) damaged.resize(rng() % damaged.size());
        // The empty check keeps rng() % size from dividing by zero when the cut left nothing.
        for (int k = 0; k < 3 && !damaged.empty(); ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        Card card;
        try {
            card.setValue(damaged);
        } catch (const TachoError&) {
        }
        // A throw can leave part of the card decoded; any second-generation application present is
        // still walked.
        if (!card.TachographG2()) continue;
        for (const CardG2EF& ef : card.TachographG2()->EFs()) {
            if (ef.head) records::VisitRecord(reader, "Content", *ef.head, "EN");
            for (const auto& item : ef.items) records::VisitRecord(reader, "Item", item, "EN");
        }
    }
}

}  // namespace
}  // namespace VYTachoData::Gen2
