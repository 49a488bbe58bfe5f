#pragma once
// The one error type the data libraries raise; the number is the contract.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace VYTachoData {

enum ErrorNumber : std::int32_t {
    kInvalidProcedureCall = 5,   // invalid argument
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kInvalidFileFormat = 321,
    kInvalidPropertyValue = 380,
    kDuplicateKey = 457,
};

class TachoError : public std::runtime_error {
public:
    explicit TachoError(std::int32_t number, const std::string& detail = {})
        : std::runtime_error(DefaultMessage(number) + (detail.empty() ? "" : ": " + detail)),
          number_(number) {}

    std::int32_t Number() const noexcept { return number_; }

    static std::string DefaultMessage(std::int32_t number) {
        switch (number) {
            case kInvalidProcedureCall: return "Invalid procedure call or argument";
            case kOverflow: return "Overflow";
            case kSubscriptOutOfRange: return "Subscript out of range";
            case kInvalidFileFormat: return "Invalid file format";
            case kInvalidPropertyValue: return "Invalid property value";
            case kDuplicateKey: return "This key is already associated with an element of this collection";
            default: return "Error " + std::to_string(number);
        }
    }

private:
    std::int32_t number_;
};

// Runs decode; true when it raised one of the trapped numbers, which ends
// there. Any other error passes on.
template <class Decode>
bool Trapped(Decode&& decode, std::initializer_list<std::int32_t> trapped = {kInvalidPropertyValue}) {
    try {
        std::forward<Decode>(decode)();
        return false;
    } catch (const TachoError& e) {
        if (std::find(trapped.begin(), trapped.end(), e.Number()) == trapped.end()) throw;
        return true;
    }
}

}  // namespace VYTachoData
