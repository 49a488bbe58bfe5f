#pragma once
// Status byte of a D1/D2 record: input channel in bits 7-4, signal state in
// bits 3-0.
#include <memory>
#include <string>
#include <string_view>

#include "lookup/InputChannel.h"
#include "lookup/RangedValue.h"
#include "lookup/SignalState.h"

namespace VYTachoData {

class Status : public lookup::ByteValue {
public:
    // Each read makes a new object from the current value; a nibble above 1
    // raises 380.
    std::shared_ptr<::VYTachoData::InputChannel> InputChannel() const;
    std::shared_ptr<::VYTachoData::SignalState> SignalState() const;

    // Channel and state, as "D2 high"; a nibble above 1 reads "<unknown>".
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
