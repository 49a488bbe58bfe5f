/*
 * Turns enumerated ports into the list that is offered. PortNameOfFriendlyName recovers the port
 * name and SortPorts orders ports by PortNumber. FilterPorts picks the download-cable adapters,
 * and AnyAdapterSetting and ParseExtraPorts can widen that choice.
 */
#include <algorithm>
#include <cctype>

#include "platform/ports/CComPortProperties.h"
#include "platform/registry/RegistryStore.h"

namespace corvane::platform {

std::string PortNameOfFriendlyName(const std::string& friendlyName, const std::string& description) {
    // Only the length of the description is cut off and its text is not compared; a friendly name
    // shorter than the description leaves nothing.
    std::string name = friendlyName.substr(std::min(description.size(), friendlyName.size()));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!name.empty() && blank(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
    while (!name.empty() && blank(static_cast<unsigned char>(name.back()))) name.pop_back();
    // Every leading "(" goes; a name made only of "(" becomes empty.
    const auto open = name.find_first_not_of('(');
    name.erase(0, open == std::string::npos ? name.size() : open);
    const auto close = name.find_last_not_of(')');
    name.erase(close == std::string::npos ? 0 : close + 1);
    return name;
}

int PortNumber(const std::string& portName) {
    std::size_t start = portName.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(portName[start - 1]))) --start;
    int n = 0;
    // Digits stop once n reaches 100000000, so n never passes 999999999 and cannot overflow.
    for (std::size_t i = start; i < portName.size() && n < 100000000; ++i) n = n * 10 + (portName[i] - '0');
    return n;
}

void SortPorts(std::vector<CComPortProperties>& ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
        return PortNumber(a.portName) < PortNumber(b.portName);
    });
}

std::vector<std::string> FilterPorts(const std::vector<CComPortProperties>& sorted, bool anyAdapter) {
    std::vector<std::string> list;
    for (const auto& port : sorted) {
        // So the last such port in sorted order wins: [ttyUSB0 bridge, ttyUSB1 serial, ttyUSB2
        // bridge] gives ttyUSB1, ttyUSB2.
        if (port.description.find("USB Serial Port") != std::string::npos) {
            list.clear();
            list.push_back(port.portName);
        } else if (port.description.find("USB to UART Bridge") != std::string::npos) {
            list.push_back(port.portName);
        }
    }
    // The second pass appends the remaining ports in sorted order and skips names already listed,
    // so no port appears twice.
    for (const auto& port : sorted)
        if ((anyAdapter || port.added) && std::find(list.begin(), list.end(), port.portName) == list.end())
            list.push_back(port.portName);
    return list;
}

bool AnyAdapterSetting() {
    try {
        // A missing value reads as 0 and a registry failure as false, so both keep the filter.
        return RegistryStore::Default().GetDword("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane", "AnyAdapter").value_or(0) != 0;
    } catch (const RegistryError&) {
        return false;
    }
}

std::vector<CComPortProperties> ParseExtraPorts(const std::string& spec) {
    std::vector<CComPortProperties> ports;
    std::size_t start = 0;
    while (start < spec.size()) {
        auto end = spec.find(';', start);
        if (end == std::string::npos) end = spec.size();
        const std::string entry = spec.substr(start, end - start);
        start = end + 1;
        const auto eq = entry.find('=');
        // Empty entries ("a;;b") and entries with no path before "=" are skipped; an entry without
        // "=" is a path with an empty description.
        if (eq == 0 || entry.empty()) continue;
        const std::string path = entry.substr(0, eq);
        const std::string description = eq == std::string::npos ? std::string() : entry.substr(eq + 1);
        // "/dev/ttyS9=Cable" becomes "Cable (/dev/ttyS9)" and then "/dev/ttyS9" again, and the
        // port is marked as added.
        ports.push_back({PortNameOfFriendlyName(description + " (" + path + ")", description), description, true});
    }
    return ports;
}

}  // namespace corvane::platform
