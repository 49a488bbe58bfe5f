#pragma once
// Serial ports as the device enumeration reports them, and the filter that
// keeps the adapters of the download cable.
#include <optional>
#include <string>
#include <vector>

namespace corvane::platform {

struct CComPortProperties {
    std::string portName;     // "ttyUSB0", or a path for an added port
    std::string description;  // "USB Serial Port"
    bool added = false;       // from $CORVANE_EXTRA_PORTS: offered whatever its description
};

// The friendly name without the description, blanks, "(" and ")":
// "USB Serial Port (ttyUSB0)" with "USB Serial Port" gives "ttyUSB0".
std::string PortNameOfFriendlyName(const std::string& friendlyName, const std::string& description);

// The number at the end of the port name (ttyUSB12 -> 12, COM3 -> 3); 0 without one.
int PortNumber(const std::string& portName);

// Sorted by port number, keeping the found order for equal numbers.
void SortPorts(std::vector<CComPortProperties>& ports);

// Every "USB Serial Port" empties the list and enters itself; every
// "USB to UART Bridge" is added. Other ports are listed only with
// anyAdapter (Prolific and CH34x cables, built-in ports) or when added
// through $CORVANE_EXTRA_PORTS, after those.
std::vector<std::string> FilterPorts(const std::vector<CComPortProperties>& sorted, bool anyAdapter = false);

// The registry value that makes every adapter eligible ("AnyAdapter", a
// DWORD under the station's key; 0 or missing keeps the filter above).
bool AnyAdapterSetting();

// Ports of "path=description;..." ($CORVANE_EXTRA_PORTS), through the same
// friendly-name rule as the enumerated ones; any description (or none).
std::vector<CComPortProperties> ParseExtraPorts(const std::string& spec);

// Every serial port present: the enumerated ones and $CORVANE_EXTRA_PORTS,
// sorted. Without value when the system cannot enumerate serial devices
// and no port was added.
std::optional<std::vector<CComPortProperties>> SearchPorts();

}  // namespace corvane::platform
