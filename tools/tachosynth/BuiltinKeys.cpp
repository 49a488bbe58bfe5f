#include "BuiltinKeys.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tachosynth::detail {
namespace {

// {stem, PEM text} for every keys/*.pem, generated at build time.
constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
#include "BuiltinKeys.inc"
};

}  // namespace

std::string_view BuiltinKey(std::string_view stem) {
    for (const auto& [name, pem] : kKeys)
        if (name == stem) return pem;
    throw std::out_of_range("no built-in key " + std::string(stem));
}

}  // namespace tachosynth::detail
