/*
 * Maps a baud rate to lamp states: the rate picks the first green lamp, and every lamp from it to
 * the 9600 end is green. 38400 gives a first green of 3, so lamps 3 to 6 are green and 0 to 2 red.
 */
#include "dialog/Lamps.h"

namespace corvane::app {

LampState LampsForRate(int rate) {
    int firstGreen;
    switch (rate) {
        case 230400:
        case 460800: firstGreen = 0; break;
        case 115200: firstGreen = 1; break;
        case 57600: firstGreen = 2; break;
        case 38400: firstGreen = 3; break;
        case 19200: firstGreen = 4; break;
        case 14400: firstGreen = 5; break;
        default: firstGreen = 6; break;
    }
    LampState lamps{};
    for (int i = firstGreen; i < 7; ++i) lamps[static_cast<std::size_t>(i)] = true;
    return lamps;
}

}  // namespace corvane::app
