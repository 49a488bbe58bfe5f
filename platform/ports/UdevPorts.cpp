// Serial ports through libudev: every tty with a device behind it (virtual
// consoles and pseudo-terminals have none, like devices without hardware id).
#include <libudev.h>

#include <cstdlib>
#include <memory>

#include "platform/ports/CComPortProperties.h"

namespace corvane::platform {
namespace {

// udev returns null for missing values, and these become "".
std::string Text(const char* s) { return s ? s : ""; }

// The USB driver names the adapter; other devices show their product string.
std::string Description(udev_device* tty) {
    udev_device* parent = udev_device_get_parent(tty);
    std::string driver;
    // The nearest ancestor that has a driver names it; the tty itself is not asked.
    for (udev_device* d = parent; d && driver.empty(); d = udev_device_get_parent(d)) driver = Text(udev_device_get_driver(d));
    // These two texts are the ones FilterPorts looks for.
    if (driver == "ftdi_sio") return "USB Serial Port";
    if (driver == "cp210x") return "CP210x USB to UART Bridge";
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device")) {
        const std::string product = Text(udev_device_get_sysattr_value(usb, "product"));
        if (!product.empty()) return product;
    }
    // With neither a known driver nor a product, the driver name is used, which is empty when no
    // ancestor had one.
    return driver;
}

}  // namespace

std::optional<std::vector<CComPortProperties>> SearchPorts() {
    std::vector<CComPortProperties> found;
    bool enumerated = false;
    using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
    using Enumerate = std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)>;
    if (Udev u(udev_new(), &udev_unref); u) {
        Enumerate e(udev_enumerate_new(u.get()), &udev_enumerate_unref);
        // Only a successful scan counts as enumerated; a scan that finds no tty gives an empty
        // list, not no value.
        if (e && udev_enumerate_add_match_subsystem(e.get(), "tty") >= 0 && udev_enumerate_scan_devices(e.get()) >= 0) {
            enumerated = true;
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get())) {
                std::unique_ptr<udev_device, decltype(&udev_device_unref)> tty(
                    udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)), &udev_device_unref);
                if (!tty || !udev_device_get_parent(tty.get())) continue;
                const std::string name = Text(udev_device_get_sysname(tty.get()));
                const std::string description = Description(tty.get());
                // The friendly name is built and taken apart again so that enumerated ports pass
                // the same rule as added ones; here it gives back the sysname, such as "ttyUSB0".
                found.push_back({PortNameOfFriendlyName(description + " (" + name + ")", description), description});
            }
        }
    }
    const char* extra = std::getenv("CORVANE_EXTRA_PORTS");
    if (extra && *extra) {
        auto added = ParseExtraPorts(extra);
        found.insert(found.end(), added.begin(), added.end());
        // Added ports produce a result even when udev could not be used.
        enumerated = true;
    }
    if (!enumerated) return std::nullopt;
    // Sorting happens after the merge, so added ports fall between the enumerated ones by their
    // number.
    SortPorts(found);
    return found;
}

}  // namespace corvane::platform
