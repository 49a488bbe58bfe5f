/*
 * Supplies root public key records: the European record compiled in, and a test record taken from
 * a process-wide override, else from the settings. A RootKeySession on a thread makes TestRootKey
 * read the setting once and reuse it while the session lives; without one, each call reads the
 * settings again.
 */
#include "HexInput.h"
#include "Settings.h"
#include "modCrypt.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt {
namespace {

// Generated at build time from keys/EC_PK.bin.
constexpr std::uint8_t kEuropeanRootKey[] = {
#include "EuropeanRootKey.inc"
};
// The build fails unless the embedded file is exactly one key record.
static_assert(sizeof(kEuropeanRootKey) == kKeyRecordSize);

thread_local RootKeySession* current = nullptr;
std::optional<Bytes> givenTestRoot;

std::optional<Bytes> ReadTestRootKey() {
    auto hex = detail::ReadSetting(kTestRootKeySetting);
    if (!hex) return std::nullopt;
    // A setting of the wrong length or with non-hex text counts as unset.
    return detail::DecodeHex(*hex, kKeyRecordSize);
}

}  // namespace

// Only the outermost session on a thread becomes current; nested ones leave it alone and cache
// nothing.
RootKeySession::RootKeySession() {
    if (!current) current = this;
}

RootKeySession::~RootKeySession() {
    // A nested session ending does not clear the outer one.
    if (current == this) current = nullptr;
}

ByteView EuropeanRootKey() { return kEuropeanRootKey; }

void UseTestRootKey(ByteView keyRecord) {
    if (keyRecord.size() != kKeyRecordSize) throw TachoError(kInvalidProcedureCall, "a key record has 144 bytes");
    givenTestRoot = Bytes(keyRecord.begin(), keyRecord.end());
}

std::optional<Bytes> TestRootKey() {
    if (givenTestRoot) return givenTestRoot;
    if (!current) return ReadTestRootKey();
    // Read once per session, so one decode keeps seeing one value even if the settings change
    // meanwhile.
    if (!current->testRoot_) current->testRoot_ = ReadTestRootKey();
    return *current->testRoot_;
}

std::optional<std::string> GetKeyEC(int index) {
    switch (index) {
        case 0: return modConvert::StringToHex(EuropeanRootKey());
        case 1: {
            auto key = TestRootKey();
            if (!key) return std::nullopt;
            return modConvert::StringToHex(*key);
        }
        default: return std::nullopt;
    }
}

}  // namespace VYTachoData::modCrypt
