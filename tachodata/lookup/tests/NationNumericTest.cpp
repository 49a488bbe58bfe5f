// Alpha codes of the nations.
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "lookup/NationNumeric.h"

namespace VYTachoData::test {
namespace {

// Codes with no alpha, such as 0, the gap from 52 on, 100, 251 and 252, give three blanks. Shorter
// signs are padded with blanks on the right.
TEST(LookupNationNumeric, AlphaCodeIsBlankPaddedToThreeCharacters) {
    const std::pair<std::int32_t, const char*> kAlpha[] = {
        {0, "   "},  {1, "A  "},   {3, "AND"},   {13, "D  "},  {19, "FL "},  {20, "FR "},  {21, "UK "},  {51, "YU "},
        {52, "   "}, {100, "   "}, {251, "   "}, {252, "   "}, {253, "EC "}, {254, "EUR"}, {255, "WLD"},
    };
    for (const auto& [code, alpha] : kAlpha) EXPECT_EQ(Make<NationNumeric>(code).ToAlpha(), alpha) << code;
}

TEST(LookupNationNumeric, EveryCodeHasThreeCharacterAlpha) {
    // Covers all 256 byte codes, including those without a row.
    for (std::int32_t code = 0; code <= 255; ++code) EXPECT_EQ(Make<NationNumeric>(code).ToAlpha().size(), 3u) << code;
}

}  // namespace
}  // namespace VYTachoData::test
