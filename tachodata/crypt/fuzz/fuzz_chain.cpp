// Second-generation chains with signature checks on: the input picks
// certificates from a test PKI (root, member states, equipment and link
// certificates that verify), changes bytes in them or adds raw ones, and
// checks the chain with several link certificates, each role and a download
// time. The valid pieces let mutations reach every step of the walk.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "TestPkiEcc.h"
#include "crypt/Gen2Chain.h"
#include "crypt/Gen2Roots.h"

using namespace VYTachoData;
using tachosynth::EccParty;
using tachosynth::EccTestPki;

namespace {

// The test PKI's certificates, and link certificates between four roots:
// the test root → next root 03 → next root 04, a loop and a member state
// under root 04.
std::vector<Bytes> MakePool() {
    const EccTestPki& pki = EccTestPki::Builtin();
    const std::array<std::uint8_t, 8> root{0xFD, 'T', 'S', 'T', 0x02, 0xFF, 0xFF, 0x01};
    const std::array<std::uint8_t, 8> next{0xFD, 'T', 'S', 'T', 0x03, 0xFF, 0xFF, 0x01};
    const std::array<std::uint8_t, 8> last{0xFD, 'T', 'S', 'T', 0x04, 0xFF, 0xFF, 0x01};
    std::vector<Bytes> pool;
    for (EccParty party : tachosynth::kAllEccParties) pool.push_back(pki.Certificate(party));
    pool.push_back(pki.Certify({EccParty::MemberStateCard, next, 0x0D, EccParty::Root, root}));
    pool.push_back(pki.Certify({EccParty::CompanyCard, last, 0x0D, EccParty::MemberStateCard, next}));
    pool.push_back(pki.Certify({EccParty::CompanyCard, last, 0x0D, EccParty::CompanyCard, last}));
    pool.push_back(
        pki.Certify({EccParty::MemberStateVu, {0x0D, 'D', ' ', ' ', 0x21, 0xFF, 0xFF, 0x01}, 0x0E, EccParty::CompanyCard, last}));
    return pool;
}

const std::vector<Bytes>& Pool() {
    static const std::vector<Bytes> pool = [] {
        UseTestGen2Root(EccTestPki::Builtin().Certificate(EccParty::Root));
        return MakePool();
    }();
    return pool;
}

// Reads the input front to back; zero once it is used up.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // Up to n raw bytes.
    Bytes Take(std::size_t n) {
        n = std::min(n, size);
        Bytes out(data, data + n);
        data += n;
        size -= n;
        return out;
    }
};

// One certificate: a pool entry with a few bytes changed, or raw bytes.
Bytes Certificate(Input& in) {
    const std::uint8_t pick = in.Byte();
    if (pick >= 0xF0) return in.Take(in.Byte() + (pick & 0x0F) * 32);
    Bytes c = Pool()[pick % Pool().size()];
    for (std::uint8_t edits = in.Byte() % 4; edits > 0; --edits) {
        const std::size_t at = (std::size_t{in.Byte()} << 8 | in.Byte()) % (c.size() + 1);
        const std::uint8_t value = in.Byte();
        switch (value % 3) {
            case 0: if (at < c.size()) c[at] ^= value; break;
            case 1: c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), value); break;
            default: c.resize(at); break;
        }
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::uint8_t head = in.Byte();
    std::vector<Bytes> parts;
    const std::size_t links = head % 6;
    for (std::size_t i = 0; i < 2 + links; ++i) parts.push_back(Certificate(in));
    // Repeated copies of the last link: the walk must stay bounded.
    if (links > 0 && (head & 0x40))
        for (int i = 0; i < 100; ++i) parts.push_back(parts.back());
    const std::vector<ByteView> linkViews(parts.begin() + 2, parts.end());

    Gen2Expectation expected;
    expected.signer = static_cast<Gen2Signer>(in.Byte() % 7);
    if (head & 0x80) {
        std::uint32_t at = 0;
        for (int i = 0; i < 4; ++i) at = at << 8 | in.Byte();
        expected.signedAt = at;
    }
    const Bytes signedData = in.Take(64);
    const Bytes signature = EccTestPki::Builtin().Sign(tachosynth::Equipment::Vu, signedData);
    const auto result = VerifyGen2SignedData(parts[0], parts[1], signedData, signature, linkViews, expected);
    // A valid result names its root and no failure; an invalid one what failed.
    if (result.valid ? result.root == Gen2Root::None || !result.failed.empty() : result.failed.empty())
        __builtin_trap();
    return 0;
}
