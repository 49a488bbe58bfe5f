/*
 * Checks the second-generation card EF catalogue against synthetic cards and checks lookup by file
 * identifier. The first test builds a synthetic card for each card kind and both structure
 * versions. For each catalogue entry it decides whether the card must carry that EF, then checks
 * the EF's size range and whether it is signed. The second test checks lookups for known
 * identifiers and for identifiers outside the application.
 */
#include <gtest/gtest.h>

#include "CardSynthG2.h"
#include "card2/CardG2Files.h"

namespace VYTachoData::Gen2 {
namespace {

using tachosynth::CardSynthG2;
using tachosynth::CardSynthG2Options;

// The synthetic cards are built from the catalogue's record counts: every EF
// they write must have the size the catalogue gives its card type, and every
// EF a download reads must be there.
TEST(CardG2Files, SyntheticCardsHoldEveryEFInItsSize) {
    for (CardKind kind : kAllCardKinds)
        for (int version : {1, 2}) {
            CardSynthG2Options o;
            o.card.kind = static_cast<tachosynth::CardKind>(kind);
            o.version = version;
            const CardSynthG2 synth(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o);
            for (const CardG2File& file : CardG2Files()) {
                const auto ef = std::find_if(synth.EFs().begin(), synth.EFs().end(),
                                             [&](const auto& e) { return e.fid == file.fid; });
                const SizeRange size = file.SizeOn(kind);
                // An EF is expected only when the catalogue gives it a size on this kind and it is
                // not version-2-only on a version 1 card. Three EFs are also excluded: sensor
                // installation data, the link certificate, and the MA certificate on driver and
                // workshop cards or the sign certificate on the others.
                const bool expected = size.Present() && (version == 2 || !file.version2Only) &&
                                      file.fid != CardG2Fid::SensorInstallationData && file.fid != CardG2Fid::LinkCertificate &&
                                      file.fid != (kind == CardKind::Driver || kind == CardKind::Workshop
                                                       ? CardG2Fid::CardMaCertificate
                                                       : CardG2Fid::CardSignCertificate);
                SCOPED_TRACE(std::string(file.name) + " on card type " + std::to_string(static_cast<int>(kind)) +
                             " version " + std::to_string(version));
                ASSERT_EQ(ef != synth.EFs().end(), expected);
                if (!expected) continue;
                EXPECT_GE(ef->data.size(), size.min);
                EXPECT_LE(ef->data.size(), size.max);
                EXPECT_EQ(!ef->signature.empty(), file.isSigned);
            }
        }
}

TEST(CardG2Files, FindsOnlyTheApplicationsFiles) {
    ASSERT_NE(FindCardG2File(CardG2Fid::BorderCrossings), nullptr);
    EXPECT_EQ(FindCardG2File(CardG2Fid::BorderCrossings)->name, "Border_Crossings");
    EXPECT_TRUE(FindCardG2File(CardG2Fid::VuConfiguration)->version2Only);
    EXPECT_FALSE(FindCardG2File(CardG2Fid::CaCertificate)->isSigned);
    EXPECT_EQ(FindCardG2File(0x0002), nullptr);  // EF ICC belongs to the master file
    EXPECT_EQ(FindCardG2File(0x05FF), nullptr);
}

}  // namespace
}  // namespace VYTachoData::Gen2
