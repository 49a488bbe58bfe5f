#pragma once
// Synthetic downloads under the built-in test PKI, with its root installed
// as the test root key for the life of the fixture.
#include <gtest/gtest.h>

#include <memory>

#include "TestRegistry.h"
#include "VuSynth.h"
#include "values/TachoError.h"
#include "vu/Vu.h"

namespace VYTachoData::testing {

using tachosynth::Equipment;
using tachosynth::TestPki;
using tachosynth::VuSynth;
using tachosynth::VuSynthOptions;

class VuTest : public ::testing::Test {
protected:
    static const TestPki& Pki() {
        static const TestPki pki = TestPki::Builtin();
        return pki;
    }
    // Small counts keep the tests fast; each list still has records.
    static VuSynthOptions Small() {
        VuSynthOptions o;
        o.days = 3;
        o.activityChanges = 6;
        o.speedBlocks = 3;
        return o;
    }
    // Unprefixed, the signed manufacturer blocks still carry their length.
    static Bytes Join(const std::vector<Bytes>& blocks, bool prefixed = false) {
        return VuSynth::Join(blocks, prefixed);
    }
    // Replaces the trailing signature of a block by one over its current data.
    static void Resign(Bytes& block, std::size_t signedFrom = 2) {
        const Bytes signature = Pki().Sign(Equipment::Vu, ByteView(block).subspan(signedFrom, block.size() - 128 - signedFrom));
        std::copy(signature.begin(), signature.end(), block.end() - 128);
    }
    // Decodes and returns the error number raised, 0 for none.
    static int Decode(Vu& vu, ByteView data) {
        try {
            vu.setValue(data);
            return 0;
        } catch (const TachoError& e) {
            return e.Number();
        }
    }

    tachosynth::ScopedTestRegistry registry_{Pki()};
};

}  // namespace VYTachoData::testing
