// What decoding says about the signatures of whole synthetic files: which
// blocks are valid, which step of a failed check broke, and which root
// verified the member-state certificate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "card/Card.h"
#include "vu/Vu.h"

namespace VYTachoData::modCrypt {
namespace {

using tachosynth::Equipment;
using tachosynth::TestPki;

Bytes ExampleCertificate() {
    std::ifstream in(CORVANE_KEYS_DIR "/member-state-cert-example.bin", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The first occurrence of `part` in file replaced by `by` (same length).
Bytes Replaced(Bytes file, const Bytes& part, const Bytes& by) {
    // Only the first occurrence is replaced; when part is absent the failure is recorded and the
    // file is returned unchanged. Callers pass by with the same length as part.
    const auto at = std::search(file.begin(), file.end(), part.begin(), part.end());
    EXPECT_NE(at, file.end());
    if (at != file.end()) std::copy(by.begin(), by.end(), at);
    return file;
}

// Flips the low bit of one byte of a copy; at() throws past the end.
Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x01;
    return bytes;
}

// One letter per signed block: V valid, M member-state certificate,
// E equipment certificate, S signature.
char Letter(const SignedBlock& block) {
    // A valid block is 'V' whatever its step; an invalid block reporting SignatureStep::None gives
    // '?', which no case expects.
    if (block.Validation()) return 'V';
    switch (block.FailedStep()) {
        case SignatureStep::MemberStateCertificate: return 'M';
        case SignatureStep::EquipmentCertificate: return 'E';
        case SignatureStep::Signature: return 'S';
        case SignatureStep::None: break;
    }
    return '?';
}

// certificateType is compared with -1, 1 or 0 in Cases: the European root, the test root, or
// neither verified the member-state certificate.
struct Outcome {
    std::int32_t certificateType;
    std::string blocks;
};

Outcome DecodeVu(const Bytes& file) {
    Vu vu;
    vu.setValue(file);
    // The letters come in a fixed order: overview, one per activity day, then events and faults,
    // detailed speed and technical data. So the first letter is always the overview's.
    std::string letters(1, Letter(*vu.Overview()));
    for (const auto& day : *vu.Activities()) letters += Letter(*day);
    for (const SignedBlock* block : {static_cast<const SignedBlock*>(vu.EventsAndFaults().get()),
                                     static_cast<const SignedBlock*>(vu.DetailedSpeed().get()),
                                     static_cast<const SignedBlock*>(vu.TechnicalData().get())})
        letters += Letter(*block);
    return {vu.CertificateType(), letters};
}

Outcome DecodeCard(const Bytes& file) {
    Card card;
    card.setValue(file);
    std::string letters;
    // A second CardSynth with the same PKI and default options lists which EFs carry a signature
    // and their file identifiers. The letters line up only for files made with those same options,
    // as in these tests.
    const tachosynth::CardSynth synth(TestPki::Builtin(), {});
    for (const auto& ef : synth.EFs())
        if (!ef.signature.empty()) letters += Letter(*card.DriverCard()->EF(ef.fid));
    return {card.CertificateType(), letters};
}

struct Case {
    const char* name;
    std::function<Bytes(const Bytes& file, const Bytes& signature, const Bytes& equipmentCertificate)> change;
    bool testRootSet;
    std::int32_t certificateType;
    // Examples: the signature flip gives 'S' then 'V' for every other block; a broken certificate
    // gives the same letter for every block.
    char first, rest;  // the letter of the first signed block and of the others
};

const TestPki& Pki() {
    // Built once per process and shared by every test and case.
    static const TestPki pki = TestPki::Builtin();
    return pki;
}

std::vector<Case> Cases() {
    const Bytes memberState = Pki().MemberStateCertificate();
    // The equipment-certificate and European cases keep a verifying member state but break the
    // equipment step, so every block reads 'E'. The European case gives type -1, the equipment
    // flip type 1.
    return {
        {"valid", [](const Bytes& f, const Bytes&, const Bytes&) { return f; }, true, 1, 'V', 'V'},
        {"signature byte flipped",
         [](const Bytes& f, const Bytes& s, const Bytes&) { return Replaced(f, s, Flipped(s, 60)); }, true, 1, 'S',
         'V'},
        {"member-state certificate byte flipped",
         [=](const Bytes& f, const Bytes&, const Bytes&) { return Replaced(f, memberState, Flipped(memberState, 9)); },
         true, 0, 'M', 'M'},
        {"equipment certificate byte flipped",
         [](const Bytes& f, const Bytes&, const Bytes& e) { return Replaced(f, e, Flipped(e, 140)); }, true, 1, 'E',
         'E'},
        {"test root not set", [](const Bytes& f, const Bytes&, const Bytes&) { return f; }, false, 0, 'M', 'M'},
        {"european member-state certificate",
         [=](const Bytes& f, const Bytes&, const Bytes&) { return Replaced(f, memberState, ExampleCertificate()); },
         true, -1, 'E', 'E'},
    };
}

void Expect(const Case& c, const Outcome& outcome) {
    EXPECT_EQ(outcome.certificateType, c.certificateType) << c.name;
    // At least four blocks make the first-versus-rest pattern meaningful; the expected string is,
    // for example, 'S' followed by size - 1 'V's.
    ASSERT_GT(outcome.blocks.size(), 3u) << c.name;
    EXPECT_EQ(outcome.blocks, c.first + std::string(outcome.blocks.size() - 1, c.rest)) << c.name;
}

class DecodedSignatures : public testing::Test {
protected:
    // Holds the test PKI's root for the whole test; TestRootRemovedIsSeenByTheNextDecode deletes
    // its setting.
    tachosynth::ScopedTestRegistry registry_{Pki()};
};

TEST_F(DecodedSignatures, VuDownloads) {
    tachosynth::VuSynthOptions options;
    options.days = 3;
    options.speedBlocks = 2;
    const tachosynth::VuSynth synth(Pki(), options);
    const Bytes file = synth.Download(false);
    // The last 128 bytes of the first block, kSignatureSize, are the overview's signature, which
    // the flip case replaces.
    const Bytes overviewSignature(synth.Blocks()[0].end() - 128, synth.Blocks()[0].end());
    for (const Case& c : Cases()) {
        // Each case opens its own registry, so deleting the test root in one case does not carry
        // into the next.
        tachosynth::ScopedTestRegistry registry(Pki());
        if (!c.testRootSet) registry.Store().DeleteValue(kSettingsKey, kTestRootKeySetting);
        Expect(c, DecodeVu(c.change(file, overviewSignature, Pki().EquipmentCertificate(Equipment::Vu))));
    }
}

TEST_F(DecodedSignatures, DriverCards) {
    const tachosynth::CardSynth synth(Pki(), {});
    const Bytes file = synth.File();
    // The first EF with a signature is the one whose signature the flip case replaces, so only it
    // reads 'S'. The result is dereferenced unchecked, so the synthetic card must sign at least
    // one EF.
    const auto firstSigned = std::find_if(synth.EFs().begin(), synth.EFs().end(),
                                          [](const auto& ef) { return !ef.signature.empty(); });
    for (const Case& c : Cases()) {
        tachosynth::ScopedTestRegistry registry(Pki());
        if (!c.testRootSet) registry.Store().DeleteValue(kSettingsKey, kTestRootKeySetting);
        Expect(c, DecodeCard(c.change(file, firstSigned->signature, Pki().EquipmentCertificate(Equipment::DriverCard))));
    }
}

// The same file decoded again after the settings changed sees the new root:
// remembered certificates are bound to the root key that checked them.
TEST_F(DecodedSignatures, RemovedTestRootIsSeenByTheNextDecode) {
    const Bytes file = tachosynth::CardSynth(Pki(), {}).File();
    // Every block valid before the change; the second decode must report 'M' for all, not reuse
    // the earlier result.
    EXPECT_EQ(DecodeCard(file).blocks.find_first_not_of('V'), std::string::npos);
    registry_.Store().DeleteValue(kSettingsKey, kTestRootKeySetting);
    EXPECT_EQ(DecodeCard(file).blocks.find_first_not_of('M'), std::string::npos);
}

}  // namespace
}  // namespace VYTachoData::modCrypt
