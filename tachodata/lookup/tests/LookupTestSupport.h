#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "values/TachoError.h"

namespace VYTachoData::test {

// Number of the TachoError that action raises; 0 when it raises none.
inline std::int32_t ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TachoError& e) {
        return e.Number();
    }
    return 0;
}

template <class T>
T Make(std::int32_t code) {
    T t;
    t.setValue(code);
    return t;
}

// ToString of a class that takes a language.
template <class T>
std::string Text(std::int32_t code, std::string_view language) {
    return Make<T>(code).ToString(language);
}

// ToString of a class with one text for every language.
template <class T>
std::string FixedText(std::int32_t code, std::string_view) {
    return Make<T>(code).ToString();
}

using TextFn = std::string (*)(std::int32_t, std::string_view);

}  // namespace VYTachoData::test
