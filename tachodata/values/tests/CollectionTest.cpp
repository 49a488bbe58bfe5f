/*
 * Tests that the record collection keeps items in insertion order, indexes them from 1, rejects
 * out-of-range keys with error 9 and appends nothing when a record fails to decode.
 */
#include "values/Collection.h"

#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "values/FullCardNumber.h"

namespace VYTachoData {
namespace {

using testing::ErrorNumberOf;

class CardNumbers : public Collection<FullCardNumber> {
public:
    std::int32_t NoOfCardNumbers() const { return Count(); }
};

// Builds 18 bytes: 0x01, 0x0D, fifteen '0' characters and the given last character, which the
// tests read back as the renewal index.
Bytes Card(char last) {
    Bytes raw{0x01, 0x0D};
    raw.resize(17, '0');
    raw.push_back(static_cast<std::uint8_t>(last));
    return raw;
}

TEST(ValuesCollection, ItemsInInsertionOrderFromOne) {
    CardNumbers cards;
    EXPECT_EQ(cards.Count(), 0);
    const auto first = cards.Add(Card('1'));
    cards.Add(Card('2'));
    cards.Add(Card('3'));
    EXPECT_EQ(cards.Count(), 3);
    EXPECT_EQ(cards.NoOfCardNumbers(), 3);
    EXPECT_EQ(cards.Item(1), first);
    EXPECT_EQ(cards.Item(3)->CardNumber()->CardRenewalIndex(), "3");

    std::string order;
    for (const auto& card : cards) order += card->CardNumber()->CardRenewalIndex();
    EXPECT_EQ(order, "123");

    for (std::int32_t key : {0, 4, -1})
        EXPECT_EQ(ErrorNumberOf([&] { cards.Item(key); }), kSubscriptOutOfRange) << key;
}

TEST(ValuesCollection, FailedRecordIsNotAppended) {
    CardNumbers cards;
    cards.Add(Card('1'));
    // Seventeen zero bytes make the record fail with 380, and the count must stay at 1.
    EXPECT_EQ(ErrorNumberOf([&] { cards.Add(Bytes(17, 0)); }), kInvalidPropertyValue);
    EXPECT_EQ(cards.Count(), 1);
}

}  // namespace
}  // namespace VYTachoData
