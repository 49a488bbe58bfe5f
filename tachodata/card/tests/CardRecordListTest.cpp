#include <gtest/gtest.h>

#include <vector>

#include "card/RecordList.h"

namespace VYTachoData {
namespace {

// Records of width 1 whose byte is their slot number.
std::vector<int> OldestFirst(std::size_t count, std::size_t newest) {
    Bytes records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(static_cast<std::uint8_t>(i));
    std::vector<int> order;
    ForEachRecordOldestFirst(records, 1, newest, [&](ByteView r) { order.push_back(r[0]); });
    return order;
}

TEST(CardRecordList, OldestFirstReordering) {
    EXPECT_EQ(OldestFirst(4, 1), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(OldestFirst(4, 3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(OldestFirst(4, 0), (std::vector<int>{1, 2, 3, 0}));
    // A pointer beyond the list: every record, in stored order.
    EXPECT_EQ(OldestFirst(4, 60000), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(OldestFirst(0, 5).empty());
}

TEST(CardRecordList, LastRecordCutShortIsHandedOnShort) {
    const Bytes records(7, 0);
    std::vector<std::size_t> sizes;
    ForEachRecordOldestFirst(records, 3, 0, [&](ByteView r) { sizes.push_back(r.size()); });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 1, 3}));
}

}  // namespace
}  // namespace VYTachoData
