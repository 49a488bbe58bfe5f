// Version text and debug log.
#include <cstdio>

#include "StickLink.h"
#include "exports/Global.h"
#include "link/DebugLog.h"

using namespace sticklink;

extern "C" {

const char* _getDllVersion(void) {
    // The static buffer is rewritten on each call, and the returned pointer stays valid after
    // return.
    static char text[128];
    std::snprintf(text, sizeof text, "project: %s\nversion: %s\nbuild:   %s - %s (QAX)\n", "Veyra StickLinkLib",
                  "V1.03+", __DATE__, __TIME__);
    return text;
}

// Both debug calls act on the process-wide link record.
FILE* _startDebug(void) { return startDebugLog(theLink()); }

void _stopDebug(void) { stopDebugLog(theLink()); }

}  // extern "C"
