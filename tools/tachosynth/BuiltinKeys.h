#pragma once
#include <string_view>

namespace tachosynth::detail {

// The PEM text of keys/<stem>.pem, compiled in; throws std::out_of_range
// for a stem without a key.
std::string_view BuiltinKey(std::string_view stem);

}  // namespace tachosynth::detail
