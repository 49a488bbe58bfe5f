#include <array>

#include "Settings.h"
#include "modCrypt.h"
#include "values/TachoError.h"

namespace VYTachoData::modCrypt {
namespace {

struct KeyText {
    std::string_view setting;
    std::string_view fallback;  // used when the setting is absent
};

// Every deliverable falls back to the same texts, so containers written by
// one read back in the others without any setting.
constexpr std::array<KeyText, 4> kKeyTexts{{
    {"ContainerKey", "Vy4TachoCont9Rk2Lm7Qx3Zp"},
    {"ContainerIV", "Iv8Cont5Wq1Hs6Dn"},
    {"InfoKey", "Vy6InfoRec3Tg8Pw2Kd5Mb9J"},
    {"InfoIV", "Iv2Info7Xc4Fj9Ua"},
}};

}  // namespace

std::string GetKey(int index) {
    if (index < 1 || index > static_cast<int>(kKeyTexts.size()))
        throw TachoError(kInvalidProcedureCall, "no key text " + std::to_string(index));
    const KeyText& text = kKeyTexts[static_cast<std::size_t>(index - 1)];
    // A setting of the wrong length is returned as it is: AES then refuses it
    // with a clear error instead of silently using another key.
    return detail::ReadSetting(text.setting).value_or(std::string(text.fallback));
}

}  // namespace VYTachoData::modCrypt
