#pragma once
// The command line through which another program presets the download
// options and starts an unattended run: "/"-separated switches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::app {

// Bits of the option mask (`T:`).
enum OptionMask : std::int32_t {
    kMaskCard = 0x0001,
    kMaskActivities = 0x0002,
    kMaskComplete = 0x0004,
    kMaskLastDownload = 0x0008,
    kMaskDays = 0x0010,
    kMaskEvents = 0x0020,
    kMaskSpeed = 0x0040,
    kMaskTechnical = 0x0080,
    kMaskDay2 = 0x0100,
    kMaskDay8 = 0x0200,
    kMaskDay15 = 0x0400,
    kMaskDay29 = 0x0800,
    kMaskDay92 = 0x1000,
    kMaskSpecial = 0x2000,
    kMaskSpeed168 = 0x4000,
};

struct CommandLine {
    int automaticMode = 0;  // 1 card reading run, 2 VU download run
    std::string cardTarget;
    bool targetGiven = false;
    std::int32_t optionMask = 0;
    int days = 0;
    std::string daysText;  // "%d" of days; empty while no D: was seen
    int cValue = 0, lValue = 0;
    bool tcFlag = false, sFlag = false;
    std::string pText;
};

// The pieces of the argument text. A "/" separates where it starts the text
// or a word, or where a switch follows it ("/W:2/T:7"); other slashes belong
// to the value, so that a path such as /F:/home/fleet/card.bin stays whole.
std::vector<std::string> SplitArguments(std::string_view text);

CommandLine ParseCommandLine(std::string_view text);

// Decimal value of the leading digits (after blanks and a sign); 0 without
// digits; saturates at the int32 range.
std::int32_t LeadingNumber(std::string_view value);

}  // namespace corvane::app
