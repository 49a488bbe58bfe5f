#include <gtest/gtest.h>

#include <vector>

#include "card/CardDriverActivity.h"
#include "vu/VuActivityDailyData.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

struct Day {
    std::size_t at;         // offset of the record in the ring
    std::uint16_t counter;  // BCD digits, e.g. 0x0005
    int changes = 1;
    std::uint32_t date = 0;  // 0: derived from the counter
};

std::size_t LengthOf(const Day& d) { return 12 + 2 * static_cast<std::size_t>(d.changes); }

// previous: the length of the day before, 0 for the oldest.
Bytes DayRecord(const Day& d, std::size_t previous) {
    const std::size_t length = LengthOf(d);
    const std::uint32_t date = d.date ? d.date : 1700000000u + d.counter;
    Bytes r{static_cast<std::uint8_t>(previous >> 8), static_cast<std::uint8_t>(previous),
            static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    for (int s = 24; s >= 0; s -= 8) r.push_back(static_cast<std::uint8_t>(date >> s));
    r.insert(r.end(), {static_cast<std::uint8_t>(d.counter >> 8), static_cast<std::uint8_t>(d.counter), 0, 42});
    for (int i = 0; i < d.changes; ++i) r.insert(r.end(), {0x18, static_cast<std::uint8_t>(i)});
    return r;
}

// The EF: oldest and newest pointers, then a ring of ringSize bytes with the
// day records, oldest first, written at their offsets, wrapping at the end.
Bytes ActivityEF(std::size_t ringSize, std::uint16_t oldest, std::uint16_t newest, const std::vector<Day>& days) {
    Bytes ring(ringSize, 0);
    for (std::size_t n = 0; n < days.size(); ++n) {
        const Day& d = days[n];
        const Bytes r = DayRecord(d, n == 0 ? 0 : LengthOf(days[n - 1]));
        for (std::size_t i = 0; i < r.size(); ++i) ring[(d.at + i) % ringSize] = r[i];
    }
    Bytes ef{static_cast<std::uint8_t>(oldest >> 8), static_cast<std::uint8_t>(oldest),
             static_cast<std::uint8_t>(newest >> 8), static_cast<std::uint8_t>(newest)};
    ef.insert(ef.end(), ring.begin(), ring.end());
    return ef;
}

std::vector<std::string> Counters(const CardDriverActivity& a) {
    std::vector<std::string> out;
    for (const auto& day : a) out.push_back(day->ActivityDailyPresenceCounter()->Counter()->ToString());
    return out;
}

struct ChainCase {
    const char* name;
    std::vector<std::uint16_t> counters;
    std::vector<std::string> expected;
};

TEST(CardDriverActivity, PresenceCounterChain) {
    const ChainCase cases[] = {
        // The lengths chain the records; a counter that jumps loses no day.
        {"gap", {0x0005, 0x0006, 0x0008}, {"0005", "0006", "0008"}},
        {"9999 runs on to 0000", {0x9998, 0x9999, 0x0000}, {"9998", "9999", "0000"}},
        {"a non-decimal counter", {0x00A1, 0x0007, 0x0008}, {"00A1", "0007", "0008"}},
        {"going back", {0x0010, 0x0009}, {"0010", "0009"}},
    };
    for (const auto& c : cases) {
        std::vector<Day> days;
        for (std::size_t i = 0; i < c.counters.size(); ++i) days.push_back({i * 14, c.counters[i]});
        CardDriverActivity a;
        a.setValue(ActivityEF(200, 0, static_cast<std::uint16_t>(days.back().at), days));
        EXPECT_EQ(Counters(a), c.expected) << c.name;
        EXPECT_FALSE(a.Damage()) << c.name;
    }
}

TEST(CardDriverActivity, RecordHeaderWrapsAroundTheRingEnd) {
    // The first record starts 2 bytes before the end: its header is joined
    // from the last 2 and the first 2 bytes of the ring.
    CardDriverActivity a;
    a.setValue(ActivityEF(40, 38, 12, {{38, 0x0001, 1, 1700000000}, {12, 0x0002, 3, 1700086400}}));
    ASSERT_EQ(a.NoOfActivityDaylyRecords(), 2);
    EXPECT_EQ(a.Item(1)->ActivityRecordDate()->Value(), 1700000000);
    EXPECT_EQ(a.Item(1)->ActivityDayDistance()->Value(), 42);
    EXPECT_EQ(a.Item(1)->ActivityChangeData()->NoOfActivityChangeInfos(), 1);
    EXPECT_EQ(a.Item(2)->ActivityRecordDate()->Value(), 1700086400);
    EXPECT_EQ(a.Item(2)->ActivityChangeData()->NoOfActivityChangeInfos(), 3);
    EXPECT_EQ(a.Item(2)->ActivityChangeData()->Item(3)->Value(), 0x1802);
}

TEST(CardDriverActivity, EmptyHeadersAreSteppedOver) {
    CardDriverActivity a;
    a.setValue(ActivityEF(60, 0, 18, {{4, 0x0001}, {18, 0x0002}}));
    EXPECT_EQ(Counters(a), (std::vector<std::string>{"0001", "0002"}));
}

TEST(CardDriverActivity, EndsWithinOneTurnWhenTheNewestIsNeverMet) {
    CardDriverActivity zeros;
    zeros.setValue(ActivityEF(64, 0, 0xFFFF, {}));
    EXPECT_EQ(zeros.NoOfActivityDaylyRecords(), 0);

    // Three consecutive days fill the ring exactly; reading on would meet the first again.
    CardDriverActivity full;
    full.setValue(ActivityEF(42, 0, 0xFFFF, {{0, 0x0001}, {14, 0x0002}, {28, 0x0003}}));
    EXPECT_EQ(full.NoOfActivityDaylyRecords(), 3);
}

TEST(CardDriverActivity, EmptyRingHasNoDays) {
    CardDriverActivity a;
    a.setValue(Bytes{0, 0, 0, 0});
    EXPECT_EQ(a.NoOfActivityDaylyRecords(), 0);
}

TEST(CardDriverActivity, ImpossibleLengthsAreDamage) {
    Bytes tooShortRecord = ActivityEF(40, 0, 0, {});
    tooShortRecord[4 + 3] = 3;  // record length 3, less than its own header
    Bytes longerThanRing = ActivityEF(40, 0, 0, {});
    longerThanRing[4 + 3] = 45;
    for (const Bytes& ef : {tooShortRecord, longerThanRing}) {
        CardDriverActivity a;
        a.setValue(ef);
        EXPECT_EQ(a.NoOfActivityDaylyRecords(), 0);
        EXPECT_TRUE(a.Damage());
    }
    CardDriverActivity noPointers;
    try {
        noPointers.setValue(Bytes{0, 0, 0});
        FAIL() << "no error";
    } catch (const TachoError& e) {
        EXPECT_EQ(e.Number(), kInvalidPropertyValue);
    }
}

// Days 1 to 6 of 20 bytes each in a ring of 100 bytes that wrapped: day 1 was
// overwritten, day 2 is the oldest. A stretch of FFh where a day should start
// loses that day only; the salvage never reads a byte outside the ring.
TEST(CardDriverActivity, DamagedStretchLosesOnlyTheDaysItCovers) {
    std::vector<Day> days;
    for (std::uint16_t n = 2; n <= 6; ++n) days.push_back({(n - 1) * 20u % 100, n, 4});
    struct Case {
        const char* name;
        std::size_t damageAt;  // offset in the ring of 6 bytes of FFh
        std::vector<std::string> counters;
        std::size_t from, to;  // the damaged stretch, offsets in the EF
    };
    const Case cases[] = {
        {"a middle day", 60, {"0002", "0003", "0005", "0006"}, 64, 84},
        // Up to the oldest day: the newest one lies somewhere in there.
        {"the newest day", 0, {"0002", "0003", "0004", "0005"}, 4, 24},
        {"the oldest day", 20, {"0003", "0004", "0005", "0006"}, 24, 44},
    };
    for (const Case& c : cases) {
        Bytes ef = ActivityEF(100, 20, 0, days);
        std::fill_n(ef.begin() + 4 + static_cast<long>(c.damageAt), 6, 0xFF);
        CardDriverActivity a;
        a.setValue(ef);
        EXPECT_EQ(Counters(a), c.counters) << c.name;
        ASSERT_TRUE(a.Damage()) << c.name;
        EXPECT_EQ(a.Damage()->from, c.from) << c.name;
        EXPECT_EQ(a.Damage()->to, c.to) << c.name;
        EXPECT_EQ(Bytes(a.Damage()->start.begin(), a.Damage()->start.begin() + 6), Bytes(6, 0xFF)) << c.name;
    }
}

// Bit c of a change recorded on a card without the card inserted says
// whether the following activity is known (entered manually); in a VU's
// memory it stays single or crew driving.
TEST(CardDriverActivity, DrivingStatusWithoutCardMeansManualEntry) {
    struct Case {
        std::uint16_t word;
        const char* onCard;
        const char* inVu;
    };
    const Case cases[] = {
        {0x601E, "Known (manual entry)", "Crew"},  // c=1, not inserted
        {0x201E, "Unknown", "Single"},             // c=0, not inserted
        {0x401E, "Crew", "Crew"},                  // c=1, inserted
        {0x001E, "Single", "Single"},
    };
    for (const auto& c : cases) {
        const Bytes raw{static_cast<std::uint8_t>(c.word >> 8), static_cast<std::uint8_t>(c.word)};
        ActivityChangeData card;
        VuActivityDailyData vu;
        EXPECT_EQ(card.Add(raw)->DrivingStatus()->ToString("EN"), c.onCard) << std::hex << c.word;
        EXPECT_EQ(vu.Add(raw)->DrivingStatus()->ToString("EN"), c.inVu) << std::hex << c.word;
    }
    const Bytes manual{0x60, 0x1E};
    ActivityChangeData card;
    EXPECT_EQ(card.Add(manual)->DrivingStatus()->ToString("DE"), "Bekannt (manuelle Eingabe)");
}

}  // namespace
}  // namespace VYTachoData
