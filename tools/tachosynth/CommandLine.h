#pragma once
// Argument handling shared by the tachosynth subcommands.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tachosynth {

// A subcommand's arguments (after its name). Options are "NAME VALUE" pairs.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}
    // Removes the option and returns its value; throws std::invalid_argument
    // when the option is given without a value or more than once.
    std::optional<std::string> Take(std::string_view name);
    // Take, read as a whole decimal number (0x.. as hexadecimal); fallback
    // when the option is absent. Throws std::invalid_argument for other text
    // and for a number outside [min, max].
    long TakeNumber(std::string_view name, long fallback, long min = std::numeric_limits<long>::min(),
                    long max = std::numeric_limits<long>::max());
    // Removes a flag (an option without value) and tells whether it was given.
    bool TakeFlag(std::string_view name);
    // Throws std::invalid_argument naming the first argument nobody took.
    void RequireAllTaken() const;

private:
    std::vector<std::string> args_;
};

}  // namespace tachosynth
