#include <gtest/gtest.h>

#include <stdexcept>

#include "CommandLine.h"

namespace tachosynth {
namespace {

TEST(TachosynthCommandLine, TakeNumberReadsDecimalOrHexWithinItsRange) {
    const struct {
        const char* text;
        long min, max;
        long expected;  // when valid
        bool valid;
    } cases[] = {
        {"42", 0, 100, 42, true},
        {"010", 0, 100, 10, true},  // decimal, not octal
        {"08", 0, 100, 8, true},
        {"0x1F", 0, 100, 31, true},
        {"-3", -5, 5, -3, true},
        {"4294967295", 0, 0xFFFFFFFF, 0xFFFFFFFF, true},
        {"4294967296", 0, 0xFFFFFFFF, 0, false},
        {"-1", 0, 0xFFFFFFFF, 0, false},
        {"12a", 0, 100, 0, false},
        {"", 0, 100, 0, false},
        {"0x", 0, 100, 0, false},
        {"99999999999999999999999", 0, 100, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommandLine args({"--n", c.text});
        if (c.valid) {
            EXPECT_EQ(args.TakeNumber("--n", 7, c.min, c.max), c.expected);
        } else {
            EXPECT_THROW(args.TakeNumber("--n", 7, c.min, c.max), std::invalid_argument);
        }
    }
    CommandLine none({});
    EXPECT_EQ(none.TakeNumber("--n", 7), 7);
}

}  // namespace
}  // namespace tachosynth
