#pragma once
// The baud-rate lamps: green for the rate and every lower one, red above.
#include <array>

namespace corvane::app {

// Lamp order: above 115200, 115200, 57600, 38400, 19200, 14400, 9600.
using LampState = std::array<bool, 7>;  // true: green

// Rates 230400 and 460800 light all lamps; a rate not shown by a lamp
// lights 9600 only.
LampState LampsForRate(int rate);

}  // namespace corvane::app
