#pragma once
// Why reading a card failed, in the terms a user and the station act on.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cardreader {

enum class Failure {
    NoService,   // the PC/SC service does not answer
    NoReader,    // no card reader (or not the one asked for)
    NoCard,      // no card in the reader within the waiting time
    ReaderBusy,  // another program holds the reader
    Removed,     // the card was pulled out or stopped answering during the download
    Refused,     // the card answered a command with an error status word
    NotTachograph,  // the card has no tachograph application
    Incomplete,  // the card gave an EF or signature of a length its card type does not have
    Other
};

class CardError : public std::runtime_error {
public:
    CardError(Failure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
    Failure failure() const { return failure_; }

private:
    Failure failure_;
};

// The exit code the station expects for a failure: -2 reader held by
// another program, -3 card removed or contact lost, -1 everything else.
int ExitCodeOf(Failure failure);

}  // namespace cardreader
