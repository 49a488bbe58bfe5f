#pragma once
// A PC/SC session through pcsc-lite: the readers, waiting for a card, and
// the exchange of commands with it. Every failure is raised as CardError.
#include <winscard.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "Apdu.h"
#include "CommandWatchdog.h"

namespace cardreader {

// What went over the contacts: for the time a real reader would need.
struct TransferCount {
    std::size_t commands = 0;       // APDUs, GET RESPONSE and re-issued ones included
    std::size_t bytesSent = 0;      // command bytes
    std::size_t bytesReceived = 0;  // response bytes with status words
};

class PcscCard {
public:
    PcscCard(PcscCard&& other) noexcept;
    PcscCard& operator=(PcscCard&&) = delete;
    PcscCard(const PcscCard&) = delete;
    ~PcscCard();

    // Sends a command and returns the card's final answer: 61xx is followed
    // by GET RESPONSE, 6Cxx by the same command with the length the card named.
    // An answer chained beyond kLongestAnswer bytes, or a 61xx that brings no
    // data, raises CardError (Other).
    Response Transmit(const Bytes& apdu);
    static constexpr std::size_t kLongestAnswer = 65536;
    // Each exchange with the card from now on under the watchdog's limit (null: none).
    void Watch(CommandWatchdog* watchdog) { watchdog_ = watchdog; }
    const TransferCount& Count() const { return count_; }
    const std::string& Reader() const { return reader_; }

private:
    friend class PcscContext;
    PcscCard(SCARDHANDLE handle, DWORD protocol, std::string reader);
    Response Exchange(const Bytes& apdu);

    SCARDHANDLE handle_ = 0;
    DWORD protocol_ = 0;
    std::string reader_;
    TransferCount count_;
    CommandWatchdog* watchdog_ = nullptr;
};

// The names in SCardListReaders' list (each ended by a zero byte).
std::vector<std::string> ReaderNames(const std::string& multiString);

class PcscContext {
public:
    PcscContext();
    ~PcscContext();
    PcscContext(const PcscContext&) = delete;
    PcscContext& operator=(const PcscContext&) = delete;

    // The names of the connected readers; empty when there is none.
    std::vector<std::string> Readers() const;
    // Waits up to `timeout` until a card is present in `reader` (any reader
    // when empty) and returns that reader's name. NoReader when the named
    // reader (or any) is missing, NoCard when the time passes.
    std::string WaitForCard(const std::string& reader, std::chrono::milliseconds timeout) const;
    // Connects to the card exclusively (T=1 or T=0): ReaderBusy when another
    // program holds the reader.
    PcscCard Connect(const std::string& reader) const;

private:
    SCARDCONTEXT context_ = 0;
};

}  // namespace cardreader
