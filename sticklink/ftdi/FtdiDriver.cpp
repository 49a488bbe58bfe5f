/*
 * Adapts libftdi1 to the FtDriver interface. Every ListCount, ListSerial and Open builds a fresh
 * DeviceList, so a device index names a position in the bus scan taken during that call, not a
 * lasting identity. Open hands the list's context, now carrying the opened device, to FtdiHandle,
 * which owns it from then on and closes and frees it on destruction. Handle calls map libftdi
 * results to D2XX statuses through status, and Read emulates a D2XX read time-out by polling until
 * a deadline.
 */
#include "ftdi/FtdiDriver.h"

#include <libusb.h>
#include <ftdi.h>

#include <chrono>

namespace sticklink {
namespace {

// The devices libftdi1 finds with the usual FTDI vendor and product ids, in a
// stable order; frees the list and the context when done.
class DeviceList {
public:
    DeviceList() : context_(ftdi_new()) {
        // With vendor and product 0, libftdi1 searches its default FTDI ids. A negative count
        // marks the list unusable and makes ok() false.
        if (context_) count_ = ftdi_usb_find_all(context_, &list_, 0, 0);
    }
    ~DeviceList() {
        // After release() context_ is null, so only the list is freed here and the opened context
        // lives on in its handle.
        if (list_) ftdi_list_free(&list_);
        if (context_) ftdi_free(context_);
    }
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    bool ok() const { return context_ && count_ >= 0; }
    std::uint32_t count() const { return ok() ? static_cast<std::uint32_t>(count_) : 0; }
    ftdi_context* context() const { return context_; }
    // Hands the context, with the device opened on it, to its new owner.
    ftdi_context* release() {
        ftdi_context* context = context_;
        context_ = nullptr;
        return context;
    }
    libusb_device* at(std::uint32_t index) const {
        ftdi_device_list* node = list_;
        // Walks the linked list. An index past its end gives nullptr, which the callers report as
        // kFtDeviceNotFound.
        for (std::uint32_t i = 0; node && i < index; ++i) node = node->next;
        return node ? node->dev : nullptr;
    }

private:
    ftdi_context* context_ = nullptr;
    ftdi_device_list* list_ = nullptr;
    int count_ = -1;
};

// Negative libftdi results become kFtIoError. Zero and positive results, such as byte counts, all
// count as success.
FtStatus status(int libftdiResult) { return libftdiResult < 0 ? kFtIoError : kFtOk; }

std::uint32_t d2xxType(ftdi_chip_type type) {
    switch (type) {
        case TYPE_BM: return 0;
        case TYPE_AM: return 1;
        case TYPE_2232C: return 4;
        case TYPE_R: return 5;
        case TYPE_2232H: return 6;
        case TYPE_4232H: return 7;
        case TYPE_232H: return 8;
        case TYPE_230X: return 9;
    }
    // Chip types not listed in the switch are reported as 3.
    return 3;  // unknown
}

class FtdiHandle final : public FtHandle {
public:
    explicit FtdiHandle(ftdi_context* context) : context_(context) {}
    ~FtdiHandle() override {
        ftdi_usb_close(context_);
        ftdi_free(context_);
    }
    FtdiHandle(const FtdiHandle&) = delete;
    FtdiHandle& operator=(const FtdiHandle&) = delete;

    FtStatus ResetDevice() override { return status(ftdi_usb_reset(context_)); }

    FtStatus SetUSBParameters(std::uint32_t in, std::uint32_t out) override {
        const int a = ftdi_read_data_set_chunksize(context_, in);
        const int b = ftdi_write_data_set_chunksize(context_, out);
        // Both chunk sizes are set even if the first call fails. A read-side error then takes
        // precedence over the write result.
        return status(a < 0 ? a : b);
    }

    FtStatus SetBaudRate(std::uint32_t baud) override {
        return status(ftdi_set_baudrate(context_, static_cast<int>(baud)));
    }

    FtStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        // Values outside the D2XX ranges are rejected before the device is touched. Parity 0 to 4
        // is cast straight to libftdi's enum, relying on its NONE, ODD, EVEN, MARK, SPACE order.
        if ((wordLength != 7 && wordLength != 8) || (stopBits != 0 && stopBits != 2) || parity > 4)
            return kFtInvalidParameter;
        return status(ftdi_set_line_property(context_, wordLength == 7 ? BITS_7 : BITS_8,
                                             stopBits == 0 ? STOP_BIT_1 : STOP_BIT_2,
                                             static_cast<ftdi_parity_type>(parity)));
    }

    FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override {
        // D2XX and the chip use the same flow-control numbers.
        if (flow == SIO_XON_XOFF_HS) return status(ftdi_setflowctrl_xonxoff(context_, xon, xoff));
        return status(ftdi_setflowctrl(context_, flow));
    }

    FtStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        // The read time-out is kept here for Read's own polling loop rather than given to
        // libftdi1.
        readTimeoutMs_ = readMs;
        context_->usb_write_timeout = static_cast<int>(writeMs);  // 0: no limit, as in libusb
        return kFtOk;
    }

    FtStatus Purge(std::uint32_t mask) override {
        // The receive side is flushed first. A failure there returns before the transmit buffer is
        // touched.
        if ((mask & kPurgeRx) && ftdi_tciflush(context_) < 0) return kFtIoError;
        if ((mask & kPurgeTx) && ftdi_tcoflush(context_) < 0) return kFtIoError;
        return kFtOk;
    }

    FtStatus GetDeviceInfo(FtDeviceInfo& info) override {
        libusb_device* device = libusb_get_device(context_->usb_dev);
        libusb_device_descriptor descriptor{};
        if (!device || libusb_get_device_descriptor(device, &descriptor) < 0) return kFtIoError;
        char description[256] = {};
        char serial[256] = {};
        if (ftdi_usb_get_strings2(context_, device, nullptr, 0, description, sizeof description, serial,
                                  sizeof serial) < 0)
            return kFtIoError;
        info.type = d2xxType(context_->type);
        // Example: vendor 0x1234 and product 0x5678 give id 0x12345678.
        info.id = (std::uint32_t{descriptor.idVendor} << 16) | descriptor.idProduct;
        info.serial = serial;
        info.description = description;
        return kFtOk;
    }

    FtStatus ClrDtr() override { return status(ftdi_setdtr(context_, 0)); }
    FtStatus SetRts() override { return status(ftdi_setrts(context_, 1)); }
    FtStatus ClrRts() override { return status(ftdi_setrts(context_, 0)); }

    // The chip answers every bulk read within its latency timer, so a read
    // with nothing to deliver returns 0 bytes rather than blocking.
    FtStatus Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        using namespace std::chrono;
        got = 0;
        // With readTimeoutMs_ at 0, the do-while still makes one read, so whatever is already
        // buffered is delivered.
        const auto deadline = steady_clock::now() + milliseconds(readTimeoutMs_);
        do {
            const int n = ftdi_read_data(context_, buffer + got, static_cast<int>(count - got));
            // An error after earlier chunks returns kFtIoError, with got still counting the bytes
            // already placed in buffer.
            if (n < 0) return kFtIoError;
            got += static_cast<std::uint32_t>(n);
        } while (got < count && steady_clock::now() < deadline);
        return kFtOk;
    }

    FtStatus Write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        written = 0;
        // Makes a single call, and written takes the count libftdi1 returns.
        const int n = ftdi_write_data(context_, data, static_cast<int>(count));
        if (n < 0) return kFtIoError;
        written = static_cast<std::uint32_t>(n);
        return kFtOk;
    }

private:
    ftdi_context* context_;
    // Stays zero until SetTimeouts is called.
    std::uint32_t readTimeoutMs_ = 0;
};

}  // namespace

FtStatus FtdiDriver::ListCount(std::uint32_t& count) {
    const DeviceList devices;
    if (!devices.ok()) return kFtOtherError;
    count = devices.count();
    return kFtOk;
}

FtStatus FtdiDriver::ListSerial(std::uint32_t index, std::string& serial) {
    const DeviceList devices;
    libusb_device* device = devices.ok() ? devices.at(index) : nullptr;
    // An enumeration failure and an out-of-range index both give kFtDeviceNotFound.
    if (!device) return kFtDeviceNotFound;
    char text[256] = {};
    if (ftdi_usb_get_strings(devices.context(), device, nullptr, 0, nullptr, 0, text, sizeof text) < 0)
        return kFtIoError;
    serial = text;
    return kFtOk;
}

FtStatus FtdiDriver::Open(std::uint32_t index, std::unique_ptr<FtHandle>& handle) {
    DeviceList devices;
    libusb_device* device = devices.ok() ? devices.at(index) : nullptr;
    if (!device) return kFtDeviceNotFound;
    // The device belongs to the list's USB context, so that context carries the open device.
    if (ftdi_usb_open_dev(devices.context(), device) < 0) return kFtDeviceNotOpened;
    handle = std::make_unique<FtdiHandle>(devices.release());
    return kFtOk;
}

}  // namespace sticklink
