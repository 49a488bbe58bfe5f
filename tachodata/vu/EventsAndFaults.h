/*
 * Holds a decoded TREP 03 block. setValue fills the five objects that the member initializers
 * create. A field that fails is left empty while decoding goes on, per BlockFields. The getters
 * return these shared objects themselves, so a caller holding one sees what a later setValue
 * writes into it.
 */
#pragma once
// TREP 03: faults, events, over-speeding control and events, time adjustments.
#include <memory>

#include "vu/VuBlock.h"
#include "vu/VuEventData.h"
#include "vu/VuFaultData.h"
#include "vu/VuOverSpeedingControlData.h"
#include "vu/VuOverSpeedingEventData.h"
#include "vu/VuTimeAdjustmentData.h"
#include "values/Make.h"

namespace VYTachoData {

class EventsAndFaults : public VuBlock {
public:
    // The whole block, header included. A count byte of FFh means no records.
    void setValue(ByteView block);

    std::shared_ptr<VYTachoData::VuFaultData> VuFaultData() const { return faults_; }
    std::shared_ptr<VYTachoData::VuEventData> VuEventData() const { return events_; }
    std::shared_ptr<VYTachoData::VuOverSpeedingControlData> VuOverSpeedingControlData() const { return control_; }
    std::shared_ptr<VYTachoData::VuOverSpeedingEventData> VuOverSpeedingEventData() const { return overSpeeding_; }
    std::shared_ptr<VYTachoData::VuTimeAdjustmentData> VuTimeAdjustmentData() const { return adjustments_; }

private:
    std::shared_ptr<VYTachoData::VuFaultData> faults_ = Make<VYTachoData::VuFaultData>();
    std::shared_ptr<VYTachoData::VuEventData> events_ = Make<VYTachoData::VuEventData>();
    // This is one fixed-width record read directly with Read, not a counted list like its
    // neighbours.
    std::shared_ptr<VYTachoData::VuOverSpeedingControlData> control_ =
        Make<VYTachoData::VuOverSpeedingControlData>();
    std::shared_ptr<VYTachoData::VuOverSpeedingEventData> overSpeeding_ =
        Make<VYTachoData::VuOverSpeedingEventData>();
    std::shared_ptr<VYTachoData::VuTimeAdjustmentData> adjustments_ =
        Make<VYTachoData::VuTimeAdjustmentData>();
};

}  // namespace VYTachoData
