// Bad input ends in a RecordError (321) with the byte offset, never a crash,
// hang or read out of bounds.
#include <gtest/gtest.h>

#include "Vu2TestSupport.h"
#include "records/RecordError.h"

namespace VYTachoData::Gen2::testing {
namespace {

// The error of decoding data, or nullopt when it decodes.
std::optional<records::RecordError> ErrorOf(const Bytes& data) {
    // Only RecordError is caught. Any other exception escapes and fails the test, so a case that
    // fails in an unexpected way is reported, not counted as a clear error.
    try {
        VuDownload::Decode(std::make_shared<const Bytes>(data));
        return std::nullopt;
    } catch (const records::RecordError& e) {
        return e;
    }
}

TEST(RobustnessTest, BadInputsEndInClearErrors) {
    const Bytes good = *Synthetic(1);
    const VuDownload d = VuDownload::Decode(std::make_shared<const Bytes>(good));
    // The offset of the second block. The first record array starts two bytes in: its type byte
    // first, then two bytes the cases treat as the record size and two as the record count.
    const std::size_t day = d.Blocks()[1].Offset();
    auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = good;
        // Overwrites bytes in a copy of good without growing it, so at plus the list's length must
        // stay within good.size().
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const struct {
        const char* what;
        Bytes data;
        std::size_t offset;
        const char* message;
    } cases[] = {
        {"empty", {}, 0, "empty download"},
        {"garbage", {0x12, 0x34, 0x56}, 0, "not 76h"},
        {"gen1 TREP", {0x76, 0x01, 0, 0}, 0, "unknown TREP 01h"},
        {"header only", {0x76, 0x22}, 2, "header cut short"},
        // Date (5 + 4 bytes) and odometer (5 + 3), then into the first card insertion.
        {"cut in a record", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(day) + 2 + 9 + 8 + 5 + 10),
         day + 2 + 9 + 8, "exceed"},
        {"huge count", with(day + 2 + 3, {0xFF, 0xFF}), day + 2, "65535 records of 4 bytes exceed"},
        {"huge size", with(day + 2 + 1, {0xFF, 0xFF}), day + 2, "exceed"},
        {"record type out of place", with(day + 2, {kVuEventRecord}), day + 2, "out of place"},
        {"no signature", Bytes(good.begin() + static_cast<std::ptrdiff_t>(day),
                               good.begin() + static_cast<std::ptrdiff_t>(d.Blocks()[1].Arrays().back().Offset())),
         d.Blocks()[1].Arrays().back().Offset() - day, "ends without its signature"},
        {"junk after the last block", [&] { Bytes b = good; b.insert(b.end(), {0x00, 0x00}); return b; }(), good.size(), "not 76h"},
    };
    // Each case must fail with the format error, the exact offset and a message containing the
    // fragment. A substring check pins numbers such as "65535 records of 4 bytes" while letting
    // the rest of the text vary.
    for (const auto& c : cases) {
        const auto error = ErrorOf(c.data);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->Number(), kInvalidFileFormat) << c.what;
        EXPECT_EQ(error->Offset(), c.offset) << c.what << ": " << error->what();
        EXPECT_NE(std::string(error->what()).find(c.message), std::string::npos) << c.what << ": " << error->what();
    }
}

TEST(RobustnessTest, EveryPrefixDecodesOrFails) {
    // One day and one speed block keep the download short, since every prefix is decoded from
    // scratch and the work grows with the square of its size.
    tachosynth::VuSynthOptions o = SmallOptions();
    o.days = 1;
    o.speedBlocks = 1;
    const Bytes good = *Synthetic(2, o);
    std::size_t decoded = 0;
    // n runs from 0, the empty download, up to good.size(), the whole one, so every cut point is
    // tried once.
    for (std::size_t n = 0; n <= good.size(); ++n)
        if (!ErrorOf(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)))) ++decoded;
    // Only the whole download and its cuts at block boundaries decode.
    EXPECT_EQ(decoded, VuDownload::Decode(std::make_shared<const Bytes>(good)).Blocks().size());
}

}  // namespace
}  // namespace VYTachoData::Gen2::testing
