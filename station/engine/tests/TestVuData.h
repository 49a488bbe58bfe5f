/*
 * Builds in-memory VU contents for the simulator. Build writes the VIN, nation, code page,
 * registration and four big-endian times into the overview at fixed offsets, adds the technical
 * data, a zero-filled TREP 3 and the detailed speed, and makes one activity block per day from the
 * day of min to kNow. TestCard wraps a driver identification element in its header. Tests change
 * the public fields before Build or patch its bytes afterwards, as the LastDownload test does at
 * offset 433.
 */
#pragma once
// A small first-generation VU for protocol tests: the fields the engine
// reads sit at their real offsets, the rest is filler.
#include <cstdint>
#include <cstring>
#include <string>

#include "VuData.h"

namespace corvane::engine::testing {

// Big-endian, so 0x6553F100 is stored as 65 53 F1 00.
inline void PutTime(vusim::Bytes& b, std::size_t at, std::uint32_t t) {
    b[at] = static_cast<std::uint8_t>(t >> 24);
    b[at + 1] = static_cast<std::uint8_t>(t >> 16);
    b[at + 2] = static_cast<std::uint8_t>(t >> 8);
    b[at + 3] = static_cast<std::uint8_t>(t);
}

inline void PutText(vusim::Bytes& b, std::size_t at, const std::string& text, std::size_t width) {
    // The width is filled with spaces first, so a shorter text is padded and a longer one is cut
    // at width.
    std::memset(b.data() + at, ' ', width);
    std::memcpy(b.data() + at, text.data(), std::min(width, text.size()));
}

struct TestVu {
    static constexpr std::uint32_t kNow = 1700000000;  // 2023-11-14 22:13:20
    std::string vin = "WDB96340310123456";
    std::string registration = "B-AB 123";
    int days = 3;
    std::uint8_t manufacturer = 0x32;
    std::size_t detailedSpeedBytes = 1000;

    vusim::VuData Build() const {
        vusim::VuData d;
        vusim::Bytes overview(621, 0);
        PutText(overview, 388, vin, 17);
        overview[405] = 0x0D;  // nation
        overview[406] = 0x01;  // code page
        PutText(overview, 407, registration, 13);
        PutTime(overview, 420, kNow);
        PutTime(overview, 424, kNow - static_cast<std::uint32_t>(days) * 86400);
        PutTime(overview, 428, kNow);
        // The last download time, two days before kNow.
        PutTime(overview, 433, kNow - 86400 * 2);
        d.treps[1] = overview;

        vusim::Bytes technical(265, 0);
        PutText(technical, 1, "VU MAKER", 35);
        technical[0] = 1;
        technical[88 + 7] = manufacturer;
        d.treps[5] = technical;
        d.treps[3] = vusim::Bytes(141, 0);
        vusim::Bytes speed(detailedSpeedBytes);
        for (std::size_t i = 0; i < speed.size(); ++i) speed[i] = static_cast<std::uint8_t>(i * 7);
        d.treps[4] = speed;

        // Whole days are subtracted before flooring, so days = 3 gives the start of the day three
        // days before the day of kNow, and the loop runs over four day starts up to the one that
        // contains kNow.
        const std::uint32_t first = (kNow - static_cast<std::uint32_t>(days) * 86400) / 86400 * 86400;
        for (std::uint32_t day = first; day <= kNow; day += 86400) {
            // Each activity is 152 bytes, with its day start in the first four bytes and the low
            // byte of the day number at offset 10.
            vusim::Bytes activity(142 + 10, 0);
            PutTime(activity, 0, day);
            activity[10] = static_cast<std::uint8_t>(day / 86400);
            d.activities[day] = activity;
        }
        return d;
    }
};

}  // namespace corvane::engine::testing

namespace corvane::engine::testing {

// A driver card as the VU delivers it: its identification element only.
inline vusim::Bytes TestCard(const std::string& surname, const std::string& firstNames) {
    // 0x05 0x20 is the element 0x0520 that ConvertCard asks CardElement for; the last header byte,
    // 143, equals the size of the identification that follows.
    vusim::Bytes card = {0x05, 0x20, 0x00, 0x00, 143};
    vusim::Bytes identification(143, 0);
    // The code page bytes sit just before each 35-byte name field, at 65 and 101, which is where
    // ConvertCard reads them.
    identification[65] = 1;
    PutText(identification, 66, surname, 35);
    identification[101] = 1;
    PutText(identification, 102, firstNames, 35);
    card.insert(card.end(), identification.begin(), identification.end());
    return card;
}

}  // namespace corvane::engine::testing
