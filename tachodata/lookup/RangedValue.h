#pragma once
// Value of an enumeration class: a scalar checked against the class's range.
#include "values/ScalarValue.h"

namespace VYTachoData::lookup {

template <std::int32_t Min, std::int32_t Max>
using RangedValue = ScalarValue<Min, Max>;

using BitValue = ScalarValue<0, 1>;
using ByteValue = ByteScalar;
using AnyValue = LongScalar;

}  // namespace VYTachoData::lookup
