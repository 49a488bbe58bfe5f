#include "lookup/Status.h"

#include "lookup/BitField.h"
#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr int kChannelShift = 4;
constexpr int kStateShift = 0;
constexpr std::int32_t kNibble = 0x0F;

// Text of one nibble; a nibble outside the field's range reads "<unknown>"
// so that the whole byte can always be shown.
template <class Field>
std::string NibbleText(std::int32_t value, int shift, std::string_view language) {
    try {
        return lookup::FieldOf<Field>(value, shift, kNibble)->ToString();
    } catch (const TachoError&) {
        return lookup::kUnknown.In(language);
    }
}

}  // namespace

std::shared_ptr<InputChannel> Status::InputChannel() const {
    return lookup::FieldOf<::VYTachoData::InputChannel>(Value(), kChannelShift, kNibble);
}

std::shared_ptr<SignalState> Status::SignalState() const {
    return lookup::FieldOf<::VYTachoData::SignalState>(Value(), kStateShift, kNibble);
}

std::string Status::ToString(std::string_view language) const {
    return NibbleText<::VYTachoData::InputChannel>(Value(), kChannelShift, language) + " " +
           NibbleText<::VYTachoData::SignalState>(Value(), kStateShift, language);
}

}  // namespace VYTachoData
