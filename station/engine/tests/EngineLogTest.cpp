/*
 * Checks how EngineLog turns printf-style pieces into whole lines for a LogSink. Pieces are held
 * until a line end arrives. Text past kLineLimit is delivered as a cut line while the rest waits.
 * A single message is cut at kMessageLimit, and HexDump writes numbered rows of 16 bytes between
 * blank lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/EngineLog.h"

namespace corvane::engine {
namespace {

struct Lines : LogSink {
    std::vector<std::string> lines;
    void Deliver(std::string_view line) override { lines.emplace_back(line); }
};

TEST(EngineLog, PiecesOfOneLineArriveTogether) {
    Lines sink;
    EngineLog log(sink);
    for (int i = 0; i < 8; ++i) log.Log("%02X ", 0xA0 + i);
    EXPECT_TRUE(sink.lines.empty());
    log.Log("\r\n");
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], "A0 A1 A2 A3 A4 A5 A6 A7 \r\n");
}

TEST(EngineLog, LongTextIsCutAtTheLineLimitAndTheRestWaits) {
    Lines sink;
    EngineLog log(sink);
    const std::string chunk(500, 'x');
    for (int i = 0; i < 6; ++i) log.Log("%s", chunk.c_str());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].size(), EngineLog::kLineLimit);
    log.Log("\n");
    ASSERT_EQ(sink.lines.size(), 2u);
    // 6 × 500 = 3000 characters: the first line takes kLineLimit, and the second takes the rest
    // plus the "\n".
    EXPECT_EQ(sink.lines[1].size(), 3000u - EngineLog::kLineLimit + 1);
}

TEST(EngineLog, OneMessageIsAtMost999Characters) {
    Lines sink;
    EngineLog log(sink);
    const std::string big(1500, 'y');
    log.Log("%s\n", big.c_str());
    log.Log("\n");
    ASSERT_EQ(sink.lines.size(), 1u);  // the "\n" of the first message was cut off
    EXPECT_EQ(sink.lines[0].size(), EngineLog::kMessageLimit + 1);
}

TEST(EngineLog, HexDumpStartsANumberedRowEvery16Bytes) {
    Lines sink;
    EngineLog log(sink);
    std::uint8_t bytes[20];
    for (int i = 0; i < 20; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    // Dumps 18 bytes from index 2. The first row covers 0x02 to 0x11, and the second, labelled
    // 0012, holds 0x12 and 0x13.
    log.HexDump(2, bytes, 18);
    ASSERT_EQ(sink.lines.size(), 4u);
    EXPECT_EQ(sink.lines[0], "\r\n");
    EXPECT_EQ(sink.lines[1].substr(0, 12), "0002: 02: 03");
    EXPECT_EQ(sink.lines[2], "0012: 12: 13: \r\n");
    EXPECT_EQ(sink.lines[3], "\r\n");
}

}  // namespace
}  // namespace corvane::engine
