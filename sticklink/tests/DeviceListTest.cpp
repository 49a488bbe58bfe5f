// Device list, selection, adapter text and device opening.
#include <cstring>

#include "StickLinkSim.h"

namespace sticklink::test {
namespace {

// Index 3, one past the last, and -1 fail and clear the output to the empty text; a null buffer
// also fails.
TEST_F(StickLinkSim, ListsDevicesWithTheirSerialNumbers) {
    Load({{"STICKLINK_SIM_DEVICES", "3"}});
    EXPECT_EQ(lib()->GetDevices(), 3);
    char serial[64] = "x";
    EXPECT_EQ(lib()->GetSerialNumberOfDev(2, serial), 0);
    EXPECT_STREQ(serial, "SIM00002");
    for (int bad : {3, -1}) {
        std::strcpy(serial, "x");
        EXPECT_EQ(lib()->GetSerialNumberOfDev(bad, serial), -1);
        EXPECT_STREQ(serial, "");
    }
    EXPECT_EQ(lib()->GetSerialNumberOfDev(0, nullptr), -1);
}

// The count reports all 101 devices, but index 100 has no table row. So the serial lookup and Init
// fail there, and IsBoardActive gives -2.
TEST_F(StickLinkSim, OnlyTheFirstHundredDevicesHaveRows) {
    Load({{"STICKLINK_SIM_DEVICES", "101"}});
    EXPECT_EQ(lib()->GetDevices(), 101);
    char serial[64];
    EXPECT_EQ(lib()->GetSerialNumberOfDev(99, serial), 0);
    EXPECT_EQ(lib()->GetSerialNumberOfDev(100, serial), -1);
    EXPECT_EQ(lib()->Init(99), 0);
    EXPECT_EQ(lib()->Init(100), -1);
    EXPECT_EQ(lib()->IsBoardActive(100), -2);
}

// A refused index keeps the earlier selection, so setLeds still goes to device 1.
TEST_F(StickLinkSim, InitKeepsTheSelectionWhenTheIndexIsOutOfRange) {
    Load({{"STICKLINK_SIM_DEVICES", "2"}});
    EXPECT_EQ(lib()->Init(1), 0);
    EXPECT_EQ(lib()->Init(2), -1);
    EXPECT_EQ(lib()->Init(-1), -1);
    EXPECT_EQ(lib()->setLeds(3), 0);
    EXPECT_EQ(Events("stick"), (std::vector<std::string>{"1 leds 3"}));
}

// IsBoardActive compares against the stored table without touching the device. The first call
// finds the row empty, returns -4 and fills it, so the second call finds the match.
TEST_F(StickLinkSim, IsBoardActiveComparesWithTheTable) {
    Load({{"STICKLINK_SIM_DEVICES", "2"}});
    EXPECT_EQ(lib()->IsBoardActive(1), -4);  // no enumeration yet: the row is empty
    EXPECT_EQ(lib()->IsBoardActive(1), 1);   // ... and -4 refreshed it
    EXPECT_EQ(lib()->IsBoardActive(2), -2);
    EXPECT_FALSE(TouchedDevice());
}

struct ListFault {
    const char* faults;
    int devices;
    int active;
};

class FailingList : public StickLinkSim, public ::testing::WithParamInterface<ListFault> {};

TEST_P(FailingList, IsReported) {
    LoadWithFaults(GetParam().faults);
    EXPECT_EQ(lib()->GetDevices(), GetParam().devices);
    EXPECT_EQ(lib()->IsBoardActive(0), GetParam().active);
    // Init fails exactly when the device list could not be read.
    EXPECT_EQ(lib()->Init(0), GetParam().devices < 0 ? -1 : 0);
}

// A failing list gives -1 from both calls. An unreadable serial number still counts one device,
// but IsBoardActive reports -3.
INSTANTIATE_TEST_SUITE_P(StickLink, FailingList,
                         ::testing::Values(ListFault{"list:fail", -1, -1}, ListFault{"serial:fail", 1, -3}));

// An unreadable serial number still returns 0, with the empty text as the result.
TEST_F(StickLinkSim, SerialNumberThatCannotBeReadIsEmpty) {
    LoadWithFaults("serial:fail");
    char serial[64] = "x";
    EXPECT_EQ(lib()->GetSerialNumberOfDev(0, serial), 0);
    EXPECT_STREQ(serial, "");
}

// By the time FixAdapter(nullptr) returns -1, two opens and two closes have happened. A
// 300-character text is accepted after one more open and comes back cut to 255 characters.
TEST_F(StickLinkSim, FixedAdapterTextReplacesTheDescription) {
    Load();
    EXPECT_STREQ(lib()->GetDescription(), "Simulated stick 0");
    EXPECT_EQ(lib()->FixAdapter(nullptr), -1);
    EXPECT_EQ(Events("open").size(), 2u);
    EXPECT_EQ(Events("close").size(), 2u);
    const std::string longText = Repeat('T', 300);
    EXPECT_EQ(lib()->FixAdapter(longText.c_str()), 0);
    EXPECT_EQ(lib()->GetDescription(), Repeat('T', 255));
    EXPECT_EQ(Events("open").size(), 3u);  // the fixed text needs no device
}

// Without a device, FixAdapter fails and the description stays empty.
TEST_F(StickLinkSim, DescriptionWithoutDeviceIsEmpty) {
    LoadWithFaults("open:fail");
    EXPECT_STREQ(lib()->GetDescription(), "");
    EXPECT_EQ(lib()->FixAdapter("text"), -1);
    EXPECT_STREQ(lib()->GetDescription(), "");
}

// An unreadable description leaves it empty but does not stop later stick calls.
TEST_F(StickLinkSim, DescriptionThatCannotBeReadStaysEmpty) {
    LoadWithFaults("info:fail");
    EXPECT_STREQ(lib()->GetDescription(), "");
    EXPECT_EQ(lib()->setLeds(1), 0);
}

class FailingOpen : public StickLinkSim, public ::testing::WithParamInterface<const char*> {};

// A failure in any listed setup step fails the call with -1 before any write and logs the open
// error. Except when the open itself failed, closing the device is the last event.
TEST_P(FailingOpen, FailsTheTaskAndClosesTheDevice) {
    LoadWithFaults(std::string(GetParam()) + ":fail");
    StartLog();
    EXPECT_EQ(lib()->setLeds(1), -1);
    EXPECT_TRUE(Writes().empty());
    EXPECT_NE(DebugLog().find("Fehler beim Öffnen des COM-Ports\n"), std::string::npos);
    const auto trace = Trace();
    ASSERT_FALSE(trace.empty());
    if (std::string(GetParam()) != "open") {
        EXPECT_EQ(trace.back().event, "close");
    }
}

INSTANTIATE_TEST_SUITE_P(StickLink, FailingOpen,
                         ::testing::Values("open", "reset", "baud", "chars", "flow", "timeouts", "purge"));

}  // namespace
}  // namespace sticklink::test
