// Device list, selection and adapter text.
#include "StickLink.h"
#include "calls/DeviceList.h"
#include "exports/Global.h"
#include "link/Text.h"
#include "transport/Transport.h"

using namespace sticklink;

extern "C" {

int _GetDevices(void) { return enumerateDevices(theLink()); }

int _GetSerialNumberOfDev(int index, char* out) {
    LinkState& s = theLink();
    // Devices are enumerated on every call, even before out is checked, so index refers to the
    // list as it is at this moment.
    const std::int32_t count = enumerateDevices(s);
    if (!out) return -1;
    // Indexes at or past kMaxDevices are refused even when the count is higher.
    if (count < 0 || index < 0 || index >= count || index >= kMaxDevices) {
        out[0] = '\0';
        return -1;
    }
    copyText(out, kSerialSize, s.devices[static_cast<std::size_t>(index)].serial);
    return 0;
}

int _Init(int index) { return selectDevice(theLink(), index); }

int _IsBoardActive(int index) { return isBoardActive(theLink(), index); }

void _Close(void) {}

int _FixAdapter(const char* text) {
    LinkState& s = theLink();
    // Storing the text needs a stick that can be opened. A null text still opens and closes the
    // stick and returns -1.
    if (openStickDevice(s) < 0) return -1;
    int result = -1;
    if (text) {
        copyText(s.fixedAdapterText, text);
        result = 0;
    }
    closeStickDevice(s);
    return result;
}

const char* _GetDescription(void) {
    LinkState& s = theLink();
    // A fixed text takes precedence over the stick. When the stick cannot be opened, the fixed
    // text, which is empty here, is returned.
    if (s.fixedAdapterText[0] != '\0') return s.fixedAdapterText;
    if (openStickDevice(s) < 0) return s.fixedAdapterText;
    closeStickDevice(s);
    return s.description;
}

}  // extern "C"
