/*
 * Checks Container::setFile on synthesized VU downloads and company card files in several forms:
 * bare, behind an information record, and wrapped in one or two encryption layers. The tests cover
 * what each form exposes through VYInfo, Vu and Card, and that layers from an earlier file survive
 * a later file that lacks them. They also check that read errors reach the caller and that cut or
 * damaged input ends only in TachoError. Each test holds its own ScopedTestRegistry for its whole
 * run.
 */
#include <gtest/gtest.h>

#include <random>

#include "CardSynth.h"
#include "InfoRecords.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "container/Container.h"
#include "container/ContainerLayers.h"
#include "values/TachoError.h"
#include "values/modConvert.h"
#include "values/SignatureChecks.h"

namespace VYTachoData {
namespace {

using namespace VYTachoData::testing;

class ContainerRead : public ::testing::Test {
protected:
    // Two days and no manufacturer blocks keep the download small and make the activity count
    // asserted below 2. prefixed is passed through to Download: true where the download follows an
    // information record, false for a bare file.
    static Bytes VuDownload(bool prefixed) {
        tachosynth::VuSynthOptions o;
        o.days = 2;
        o.manufacturerBlocks = false;
        return tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(prefixed);
    }
    static Bytes CardFile() {
        tachosynth::CardSynthOptions o;
        o.kind = tachosynth::CardKind::Company;
        return tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
    }
    static Bytes WithInfo(ByteView payload) {
        // Takes a version-4 record, drops its two tag bytes with Mid (start 2, length up to the
        // end), wraps the rest in InformationLayer, and then appends the payload.
        Bytes c = InformationLayer(Mid(TaggedRecord(PlainRecord(4)), 2, ~std::size_t{0}));
        c.insert(c.end(), payload.begin(), payload.end());
        return c;
    }

    tachosynth::ScopedTestRegistry registry_;
};

TEST_F(ContainerRead, PlainAndEncryptedVuContainersReadTheSame) {
    const Bytes plain = WithInfo(VuDownload(true));
    // The bare container and the same bytes under one and under two encryption layers must give
    // identical results.
    for (const Bytes& file : {plain, EncryptionLayer(plain), EncryptionLayer(EncryptionLayer(plain))}) {
        Container c;
        c.setFile(file);
        ASSERT_TRUE(c.VYInfo());
        EXPECT_EQ(c.VYInfo()->Download()->Who()->HolderSurename()->ToString(), "Mustermann");
        ASSERT_TRUE(c.Vu());
        EXPECT_FALSE(c.Card());
        ASSERT_TRUE(c.Vu()->Overview());
        EXPECT_TRUE(c.Vu()->Overview()->Validation());
        EXPECT_EQ(c.Vu()->Activities()->Count(), 2);
        EXPECT_EQ(c.CertificateType(), 1);
    }
}

TEST_F(ContainerRead, PayloadKinds) {
    const Bytes card = CardFile();
    // The card file behind a two-byte prefix; all three forms must yield the card and no VU.
    Bytes throughVu{0x76, 0x06};
    throughVu.insert(throughVu.end(), card.begin(), card.end());
    for (const Bytes& file : {card, throughVu, WithInfo(card)}) {
        Container c;
        c.setFile(file);
        ASSERT_TRUE(c.Card());
        EXPECT_FALSE(c.Vu());
        EXPECT_TRUE(c.Card()->CompanyCard());
        EXPECT_EQ(c.CertificateType(), 1);
    }
    // Only a container with an information record sets VYInfo; a bare card or a bare VU download
    // leaves it null.
    Container plainCard;
    plainCard.setFile(card);
    EXPECT_FALSE(plainCard.VYInfo());

    Container plainVu;
    plainVu.setFile(VuDownload(false));
    EXPECT_TRUE(plainVu.Vu());
    EXPECT_FALSE(plainVu.VYInfo());
}

TEST_F(ContainerRead, LayersOfAnEarlierFileStayWhenTheNewOneLacksThem) {
    Container c;
    c.setFile(WithInfo(CardFile()));
    const auto info = c.VYInfo();
    // The second file has neither an information record nor a card. The VYInfo pointer must stay
    // the very same object and the card must remain next to the new VU.
    c.setFile(VuDownload(false));
    EXPECT_EQ(c.VYInfo(), info);
    EXPECT_TRUE(c.Card());
    EXPECT_TRUE(c.Vu());
}

TEST_F(ContainerRead, ErrorsReachTheCaller) {
    // Eight header bytes, then 0x5A filler up to 40 bytes. badBlock is a readable information
    // record followed by a payload that cannot be read.
    Bytes badCipher{0x00, 0x00, 0x00, 0x04, 0x76, 0x00, 0x00, 0x01};
    badCipher.resize(8 + 32, 0x5A);
    Bytes badBlock = WithInfo(Bytes{0x75, 0x01, 0x02});
    for (const Bytes& file : {badCipher, badBlock}) {
        Container c;
        EXPECT_THROW(c.setFile(file), TachoError);
    }
    Container kept;
    EXPECT_THROW(kept.setFile(badBlock), TachoError);
    EXPECT_TRUE(kept.VYInfo());  // read before the payload failed
}

TEST_F(ContainerRead, TruncatedAndDamagedContainersGiveErrorsOnly) {
    SignatureChecks off(false);
    const Bytes card = WithInfo(CardFile());
    const Bytes file = EncryptionLayer(card);
    auto decode = [](ByteView data) {
        Container c;
        try {
            c.setFile(data);
        } catch (const TachoError&) {
        }
    };
    // Every cut length up to 300 bytes, then every 97th, so cuts inside the header and the record
    // are all tried without decoding the whole file thousands of times.
    for (std::size_t n = 0; n < file.size(); n += n < 300 ? 1 : 97) decode(ByteView(file).first(n));
    std::mt19937 rng(7);
    // 300 single-byte changes within the first 300 bytes of the unencrypted container, seeded with
    // 7 so a failure repeats. decode catches only TachoError, so any other exception fails the
    // test.
    for (int i = 0; i < 300; ++i) {
        Bytes damaged = card;
        damaged[rng() % 300] = static_cast<std::uint8_t>(rng());
        decode(damaged);
    }
}

}  // namespace
}  // namespace VYTachoData
