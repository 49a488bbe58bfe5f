#include "HexInput.h"
#include "Settings.h"
#include "modCrypt.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt {
namespace {

// Generated at build time from keys/EC_PK.bin.
constexpr std::uint8_t kEuropeanRootKey[] = {
#include "EuropeanRootKey.inc"
};
static_assert(sizeof(kEuropeanRootKey) == kKeyRecordSize);

}  // namespace

ByteView EuropeanRootKey() { return kEuropeanRootKey; }

std::optional<Bytes> TestRootKey() {
    auto hex = detail::ReadSetting(kTestRootKeySetting);
    if (!hex) return std::nullopt;
    return detail::DecodeHex(*hex, kKeyRecordSize);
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
