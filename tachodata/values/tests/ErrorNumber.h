#pragma once
// The TachoError number f raises, or 0 when it returns.
#include <cstdint>

#include "values/TachoError.h"

namespace VYTachoData::testing {

template <class F>
std::int32_t ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const TachoError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace VYTachoData::testing
