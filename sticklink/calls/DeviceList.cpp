/*
 * Keeps the LinkState device table in step with the driver's list. enumerateDevices rewrites up to
 * kMaxDevices rows. selectDevice re-enumerates, checks the index and stores selectedIndex.
 * isBoardActive compares the serial now at an index with the stored row and refreshes the table
 * whenever the answer is not 1.
 */
#include "calls/DeviceList.h"

#include <algorithm>
#include <string>

#include "link/Text.h"

namespace sticklink {
namespace {

bool inTable(std::int32_t index, std::uint32_t count) {
    // The index must be below both the driver's count and the table size.
    return index >= 0 && static_cast<std::uint32_t>(index) < count && index < kMaxDevices;
}

}  // namespace

std::int32_t enumerateDevices(LinkState& s) {
    std::uint32_t count = 0;
    if (s.driver->ListCount(count) != kFtOk) return -1;
    // Only the first kMaxDevices rows are written, while deviceCount keeps the full count.
    const std::uint32_t rows = std::min<std::uint32_t>(count, kMaxDevices);
    for (std::uint32_t i = 0; i < rows; ++i) {
        DeviceEntry& row = s.devices[i];
        row.index = static_cast<std::int32_t>(i);
        std::string serial;
        // A serial that cannot be read leaves the row with empty text.
        copyText(row.serial, s.driver->ListSerial(i, serial) == kFtOk ? serial : std::string());
    }
    s.deviceCount = static_cast<std::int32_t>(count);
    return s.deviceCount;
}

std::int32_t selectDevice(LinkState& s, std::int32_t index) {
    // Selection always re-enumerates first, so the index refers to the driver's current order.
    const std::int32_t count = enumerateDevices(s);
    if (count < 0 || !inTable(index, static_cast<std::uint32_t>(count))) return -1;
    s.selectedIndex = index;
    return 0;
}

std::int32_t isBoardActive(LinkState& s, std::int32_t index) {
    std::uint32_t count = 0;
    if (s.driver->ListCount(count) != kFtOk) return -1;
    // The table is refreshed before each negative answer, so the next call sees the current list.
    if (!inTable(index, count)) {
        enumerateDevices(s);
        return -2;
    }
    std::string serial;
    if (s.driver->ListSerial(static_cast<std::uint32_t>(index), serial) != kFtOk) {
        enumerateDevices(s);
        return -3;
    }
    // The live serial is passed through copyText like the stored row, then compared.
    char current[kSerialSize];
    copyText(current, serial);
    if (std::string_view(current) == s.devices[static_cast<std::size_t>(index)].serial) return 1;
    enumerateDevices(s);
    return -4;
}

}  // namespace sticklink
