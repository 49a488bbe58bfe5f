// Fields packed into one value: card slots, control type bits, D1/D2 status.
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "lookup/CardSlotsStatus.h"
#include "lookup/ControlType.h"
#include "lookup/Status.h"

namespace VYTachoData::test {
namespace {

// 0x31 holds 1 in the low nibble and 3 in the high one. Index 0 reads the low nibble and index 1
// the high one, so the driver slot is 1 and the co-driver slot is 3.
TEST(LookupCardSlotsStatus, NibblesSelectDriverAndCoDriverSlot) {
    const auto status = Make<CardSlotsStatus>(0x31);
    EXPECT_EQ(status.CardSlotStatus(0), 1);
    EXPECT_EQ(status.CardSlotStatus(1), 3);
    EXPECT_EQ(status.ToString(0, "EN"), "Driver card");
    EXPECT_EQ(status.ToString(1, "de"), "Kontrollkarte");
    // In 0x40 the driver nibble 0 reads no card and the co-driver nibble 4 reads company card.
    // Capital "DE" selects German just as "de" does.
    EXPECT_EQ(Make<CardSlotsStatus>(0x40).ToString(0, "DE"), "Keine Karte");
    EXPECT_EQ(Make<CardSlotsStatus>(0x40).ToString(1, "DE"), "Unternehmenskarte");
}

TEST(LookupCardSlotsStatus, UnlistedNibbleIsUnknown) {
    // Neither nibble 5 nor F has a row, so both slots read the unknown text in the chosen
    // language.
    const auto status = Make<CardSlotsStatus>(0xF5);
    EXPECT_EQ(status.ToString(0, "EN"), "<unknown>");
    EXPECT_EQ(status.ToString(1, "DE"), "<unbekannt>");
}

// Only 0 and 1 are valid slot indices. Both the reader and ToString raise kInvalidPropertyValue
// for any other index, near or far out of range.
TEST(LookupCardSlotsStatus, IndexOtherThanZeroOrOneRaises380) {
    const auto status = Make<CardSlotsStatus>(0x31);
    for (std::int32_t index : {-1, 2, 8, 1000}) {
        EXPECT_EQ(ErrorNumberOf([&] { status.CardSlotStatus(index); }), kInvalidPropertyValue) << index;
        EXPECT_EQ(ErrorNumberOf([&] { status.ToString(index, "EN"); }), kInvalidPropertyValue) << index;
    }
}

TEST(LookupControlType, BitsSevenToFourAreTheFourActivities) {
    struct Case {
        std::int32_t value;
        std::int32_t card, vu, printing, display;
    };
    // Each of bits 7 to 4 sets one activity alone. 0xFF sets all four, and 0x0F shows that bits 3
    // to 0 play no part.
    for (const Case& c :
         {Case{0x00, 0, 0, 0, 0}, Case{0x80, 1, 0, 0, 0}, Case{0x40, 0, 1, 0, 0}, Case{0x20, 0, 0, 1, 0},
          Case{0x10, 0, 0, 0, 1}, Case{0xFF, 1, 1, 1, 1}, Case{0x0F, 0, 0, 0, 0}}) {
        const auto control = Make<ControlType>(c.value);
        EXPECT_EQ(control.CardDownloading()->Value(), c.card) << c.value;
        EXPECT_EQ(control.VuDownloading()->Value(), c.vu) << c.value;
        EXPECT_EQ(control.Printing()->Value(), c.printing) << c.value;
        EXPECT_EQ(control.Display()->Value(), c.display) << c.value;
    }
}

// Each read builds a new object from the current value. Changing one object leaves the ControlType
// and later reads as they are, and a later setValue on the ControlType does not reach objects
// already read.
TEST(LookupControlType, EachReadIsANewObjectOfTheCurrentValue) {
    ControlType control;
    control.setValue(0x80);
    const auto first = control.CardDownloading();
    const auto second = control.CardDownloading();
    EXPECT_NE(first, second);
    first->setValue(0);
    EXPECT_EQ(control.CardDownloading()->Value(), 1);
    EXPECT_EQ(control.Value(), 0x80);

    control.setValue(0x00);
    EXPECT_EQ(second->Value(), 1);
    EXPECT_EQ(control.CardDownloading()->Value(), 0);
}

TEST(LookupControlType, ToStringJoinsTheBitTexts) {
    // 0xA0 sets bits 7 and 5, so card downloaded and printing done; the other two show their
    // not-done text. The texts are joined by comma and space in the order card, VU, printing,
    // display.
    EXPECT_EQ(Make<ControlType>(0xA0).ToString("EN"),
              "card downloaded during this control activity, VU not downloaded during this control activity, "
              "printing done during this control activity, no display used during this control activity");
    // 0x50 sets bits 6 and 4, VU and display, here in German.
    EXPECT_EQ(Make<ControlType>(0x50).ToString("de"),
              "Karte bei dieser Kontrollaktivität nicht heruntergeladen, FE bei dieser Kontrollaktivität "
              "heruntergeladen, kein Drucken bei dieser Kontrollaktivität, Anzeige bei dieser Kontrollaktivität "
              "verwendet");
}

TEST(LookupStatus, ChannelInHighNibbleStateInLowNibble) {
    struct Case {
        std::int32_t value;
        const char* channel;
        const char* state;
        const char* text;
    };
    // The high nibble picks the channel, 0 for D1 and 1 for D2, and the low nibble picks the
    // state.
    for (const Case& c : {Case{0x00, "D1", "low", "D1 low"}, Case{0x01, "D1", "high", "D1 high"},
                          Case{0x10, "D2", "low", "D2 low"}, Case{0x11, "D2", "high", "D2 high"}}) {
        const auto status = Make<Status>(c.value);
        EXPECT_EQ(status.InputChannel()->ToString(), c.channel) << c.value;
        EXPECT_EQ(status.SignalState()->ToString(), c.state) << c.value;
        EXPECT_EQ(status.ToString("EN"), c.text) << c.value;
    }
}

TEST(LookupStatus, NibbleAboveOneRaises380OnlyForThatField) {
    // In 0x21 the channel nibble 2 is out of range, so only InputChannel raises. ToString still
    // shows the whole byte, with the unknown text in the channel's place.
    const auto status = Make<Status>(0x21);
    EXPECT_EQ(ErrorNumberOf([&] { status.InputChannel(); }), kInvalidPropertyValue);
    EXPECT_EQ(status.SignalState()->ToString(), "high");
    EXPECT_EQ(status.ToString("EN"), "<unknown> high");

    // In 0x1F the state nibble F is out of range, while the channel still reads D2.
    const auto lowBad = Make<Status>(0x1F);
    EXPECT_EQ(lowBad.InputChannel()->ToString(), "D2");
    EXPECT_EQ(ErrorNumberOf([&] { lowBad.SignalState(); }), kInvalidPropertyValue);
    EXPECT_EQ(lowBad.ToString("DE"), "D2 <unbekannt>");
}

// Pointers differ on every read because each call makes its own object.
TEST(LookupStatus, EachReadIsANewObject) {
    const auto status = Make<Status>(0x11);
    EXPECT_NE(status.InputChannel(), status.InputChannel());
    EXPECT_NE(status.SignalState(), status.SignalState());
}

}  // namespace
}  // namespace VYTachoData::test
