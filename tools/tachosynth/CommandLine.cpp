/*
 * Lets the tool take options from an argument list one by one, removing each one it takes, so that
 * RequireAllTaken, called last, rejects anything left over.
 */
#include "CommandLine.h"

#include <algorithm>
#include <stdexcept>

namespace tachosynth {

std::optional<std::string> CommandLine::Take(std::string_view name) {
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end()) return std::nullopt;
    // A value is whatever argument follows, even one that looks like another option.
    if (std::next(it) == args_.end()) throw std::invalid_argument(std::string(name) + " needs a value");
    std::string value = *std::next(it);
    args_.erase(it, std::next(it, 2));
    // After the first pair is erased, any further occurrence counts as a duplicate.
    if (std::find(args_.begin(), args_.end(), name) != args_.end())
        throw std::invalid_argument(std::string(name) + " given twice");
    return value;
}

long CommandLine::TakeNumber(std::string_view name, long fallback, long min, long max) {
    const auto text = Take(name);
    if (!text) return fallback;
    // Base 0 would read a leading zero as octal: "010" is ten here.
    const bool hex = text->size() > 2 && (*text)[0] == '0' && ((*text)[1] == 'x' || (*text)[1] == 'X');
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(*text, &used, hex ? 16 : 10);
    } catch (const std::exception&) {
        // Out-of-range or non-numeric text falls to the same error below.
        used = 0;
    }
    // Rejects trailing characters: "12a" uses 2 of 3 characters and throws.
    if (used == 0 || used != text->size()) throw std::invalid_argument(std::string(name) + " needs a number");
    if (value < min || value > max)
        throw std::invalid_argument(std::string(name) + " must be " + std::to_string(min) + ".." + std::to_string(max));
    return value;
}

bool CommandLine::TakeFlag(std::string_view name) {
    // Erases every copy at once, so the count detects duplicates.
    const auto taken = std::erase(args_, name);
    if (taken > 1) throw std::invalid_argument(std::string(name) + " given twice");
    return taken == 1;
}

void CommandLine::RequireAllTaken() const {
    if (!args_.empty()) throw std::invalid_argument("unexpected argument " + args_.front());
}

}  // namespace tachosynth
