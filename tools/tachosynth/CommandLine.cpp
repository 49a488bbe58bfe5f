#include "CommandLine.h"

#include <algorithm>
#include <stdexcept>

namespace tachosynth {

std::optional<std::string> CommandLine::Take(std::string_view name) {
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end()) return std::nullopt;
    if (std::next(it) == args_.end()) throw std::invalid_argument(std::string(name) + " needs a value");
    std::string value = *std::next(it);
    args_.erase(it, std::next(it, 2));
    if (std::find(args_.begin(), args_.end(), name) != args_.end())
        throw std::invalid_argument(std::string(name) + " given twice");
    return value;
}

long CommandLine::TakeNumber(std::string_view name, long fallback) {
    const auto text = Take(name);
    if (!text) return fallback;
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(*text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text->size()) throw std::invalid_argument(std::string(name) + " needs a number");
    return value;
}

bool CommandLine::TakeFlag(std::string_view name) {
    const auto taken = std::erase(args_, name);
    if (taken > 1) throw std::invalid_argument(std::string(name) + " given twice");
    return taken == 1;
}

void CommandLine::RequireAllTaken() const {
    if (!args_.empty()) throw std::invalid_argument("unexpected argument " + args_.front());
}

}  // namespace tachosynth
