/*
 * Checks the modCrypt key settings. GetKey(1) to GetKey(4) return built-in alphanumeric defaults,
 * and string values in the scoped registry replace them as given. GetKeyEC returns root key
 * records: index 0 is fixed, and index 1 is returned only while the test-root setting holds a
 * well-formed hex string. Invalid indexes throw for GetKey and give an empty result for GetKeyEC.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "TestRegistry.h"
#include "crypt/modCrypt.h"
#include "values/TachoError.h"

namespace VYTachoData::modCrypt {
namespace {

using tachosynth::ScopedTestRegistry;
using tachosynth::TestPki;

TEST(CryptKeySettings, DefaultsHaveTheirFormAndDiffer) {
    ScopedTestRegistry registry;
    // Expected lengths of keys 1 to 4, indexed by key number minus one.
    const std::size_t sizes[] = {24, 16, 24, 16};
    for (int i = 1; i <= 4; ++i) {
        const std::string key = GetKey(i);
        EXPECT_EQ(key.size(), sizes[i - 1]) << i;
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); })) << key;
    }
    EXPECT_NE(GetKey(1), GetKey(3));
    for (int bad : {0, 5, -1}) {
        try {
            GetKey(bad);
            ADD_FAILURE() << bad;
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidProcedureCall);
        }
    }
}

TEST(CryptKeySettings, SettingsReplaceTheDefaults) {
    ScopedTestRegistry registry;
    const std::string defaultIv = GetKey(4);
    auto store = registry.Store();
    store.SetString(kSettingsKey, "containerkey", "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(GetKey(1), "ABCDEFGHIJKLMNOPQRSTUVWX");  // names compare without case
    EXPECT_EQ(GetKey(4), defaultIv);

    // A wrong-length setting is not silently replaced: AES refuses it.
    store.SetString(kSettingsKey, "InfoIV", "short");
    EXPECT_EQ(GetKey(4), "short");
    EXPECT_THROW(AESEncrypt(Bytes{1, 2, 3}, GetKey(3), GetKey(4)), TachoError);
}

TEST(CryptKeySettings, RootKeys) {
    ScopedTestRegistry registry;
    const TestPki pki = TestPki::Builtin();
    EXPECT_EQ(GetKeyEC(0)->substr(0, 16), "FD45432000FFFF01");
    EXPECT_EQ(GetKeyEC(0)->size(), 288u);
    EXPECT_EQ(GetKeyEC(1), pki.RootKeyRecordHex());
    EXPECT_FALSE(GetKeyEC(2));
    EXPECT_FALSE(GetKeyEC(-1));

    auto store = registry.Store();
    const std::string hex = pki.RootKeyRecordHex();
    // The malformed values are one byte short, one byte long, a non-hex first byte, and empty;
    // none of them may yield a record.
    for (const std::string& malformed : {hex.substr(2), hex + "00", "XY" + hex.substr(2), std::string()}) {
        store.SetString(kSettingsKey, kTestRootKeySetting, malformed);
        EXPECT_FALSE(GetKeyEC(1)) << malformed;
    }
    // A value of the wrong type is ignored as well.
    store.SetDword(kSettingsKey, kTestRootKeySetting, 1);
    EXPECT_FALSE(GetKeyEC(1));
    store.DeleteValue(kSettingsKey, kTestRootKeySetting);
    EXPECT_FALSE(GetKeyEC(1));
}

TEST(CryptKeySettings, CorruptSettingsFallBackToDefaults) {
    std::string defaultKey;
    {
        ScopedTestRegistry registry;
        defaultKey = GetKey(1);
    }
    ScopedTestRegistry registry;
    // The settings file is overwritten with unparseable text; reading must fall back to the
    // default keys, drop the test root, and keep the built-in root record.
    std::ofstream(registry.Path(), std::ios::trunc) << "this is no registry file\n[unclosed\n\"x\"=dword:zz\n";
    EXPECT_EQ(GetKey(1), defaultKey);
    EXPECT_FALSE(GetKeyEC(1));
    EXPECT_EQ(GetKeyEC(0)->size(), 288u);
}

}  // namespace
}  // namespace VYTachoData::modCrypt
