#pragma once
// Loads a fresh copy of libStickLink.so after setting its environment, so
// that each test or benchmark starts from the library's load-time state
// with the device and simulator settings it chooses.
#include <map>
#include <string>

#include "StickLink.h"

namespace sticklink::testing {

#define STICKLINK_EXPORT_LIST(X)                                                                              \
    X(GetDevices) X(GetSerialNumberOfDev) X(Init) X(IsBoardActive) X(Close) X(FixAdapter) X(GetDescription)  \
    X(getDirFromFlash) X(readFileOnFlash) X(readFileOnFlashToBuffer) X(readFileOnFlashFast)                   \
    X(readFileOnFlashToBufferFast) X(writeFileToFlash) X(writeFileToFlashFast) X(delFileOnFlash) X(formatFfs) \
    X(initSwDownLoad) X(getSerialNumber) X(setLeds) X(getFreq) X(openSecure) X(closeSecure) X(triggerKey)     \
    X(getRemoteStatus) X(triggerReset) X(forceDlBaudrate) X(getDllVersion) X(startDebug) X(stopDebug)         \
    X(SetDigital) X(SetAllDigital) X(ClearAllDigital) X(SetBlinkDigital) X(ClearBlinkDigital) X(SetSound)

// The exports, named without their leading underscore.
struct StickLinkApi {
#define STICKLINK_API_MEMBER(name) decltype(&::_##name) name = nullptr;
    STICKLINK_EXPORT_LIST(STICKLINK_API_MEMBER)
#undef STICKLINK_API_MEMBER
};

class LoadedStickLink {
public:
    // Sets the given variables, clears every other STICKLINK_* variable,
    // then loads the library. Throws std::runtime_error when it cannot.
    explicit LoadedStickLink(const std::map<std::string, std::string>& environment);
    // Unloads the library; throws when it stayed loaded (its state would leak).
    ~LoadedStickLink() noexcept(false);
    LoadedStickLink(const LoadedStickLink&) = delete;
    LoadedStickLink& operator=(const LoadedStickLink&) = delete;

    const StickLinkApi& api() const { return api_; }
    const StickLinkApi* operator->() const { return &api_; }

private:
    void* handle_ = nullptr;
    StickLinkApi api_;
};

}  // namespace sticklink::testing
