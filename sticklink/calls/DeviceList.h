#pragma once
// The table of FTDI devices and the selection every call uses.
#include <cstdint>

#include "link/LinkState.h"

namespace sticklink {

// Refreshes the table: the device count (which may exceed the 100 rows), or
// -1 when it cannot be read (the table keeps its rows).
std::int32_t enumerateDevices(LinkState& s);
// Enumerates and selects index: 0, or -1 when there is no such row.
std::int32_t selectDevice(LinkState& s, std::int32_t index);
// 1 the device at index is the one in the table; -1 no count, -2 no such
// index, -3 serial number unreadable, -4 another device.
std::int32_t isBoardActive(LinkState& s, std::int32_t index);

}  // namespace sticklink
