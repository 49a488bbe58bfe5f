/*
 * Decodes a TREP 03 block through BlockFields as four counted lists with the control data after
 * the second, and signed data counted from offset 2.
 */
#include "vu/EventsAndFaults.h"

namespace VYTachoData {

void EventsAndFaults::setValue(ByteView block) {
    BlockFields f(block, error_);
    // An FFh count reads as 0, as GetTrepLength reads it, so both agree on the block length.
    auto count = [&f] {
        const std::int32_t n = f.Count(1);
        return n == 0xFF ? 0 : n;
    };
    f.Records(count(), VuFaultRecord::kWidth, *faults_);
    f.Records(count(), VuEventRecord::kWidth, *events_);
    f.Read(*control_, VuOverSpeedingControlData::kWidth);
    f.Records(count(), VuOverSpeedingEventRecord::kWidth, *overSpeeding_);
    f.Records(count(), VuTimeAdjustmentRecord::kWidth, *adjustments_);
    Finish(f, block, 2);
}

}  // namespace VYTachoData
