#pragma once
// Constant k of the recording equipment, impulses per km.
#include "ScalarValue.h"

namespace VYTachoData {

class KConstantOfRecordingEquipment : public WordScalar {};

}  // namespace VYTachoData
