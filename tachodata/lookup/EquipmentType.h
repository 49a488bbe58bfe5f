#pragma once
// Kind of tachograph equipment: card types, vehicle unit, motion sensor.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class EquipmentType : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
