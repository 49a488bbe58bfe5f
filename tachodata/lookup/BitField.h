#pragma once
// Fields packed into the value of another class.
#include <cstdint>
#include <memory>
#include "values/Make.h"

namespace VYTachoData::lookup {

// A new Field holding (value >> shift) & mask; Field::setValue raises 380
// when that is outside the field's range.
template <class Field>
std::shared_ptr<Field> FieldOf(std::int32_t value, int shift, std::int32_t mask) {
    auto field = Make<Field>();
    field->setValue((value >> shift) & mask);
    return field;
}

}  // namespace VYTachoData::lookup
