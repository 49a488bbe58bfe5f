/*
 * Wraps pcsc-lite for the tachograph reader. PcscContext holds one PC/SC context, lists readers,
 * polls for a present card and connects to it exclusively, then hands the handle to a move-only
 * PcscCard that disconnects it on destruction. PcscCard::Transmit sends each command through
 * Exchange, which runs the optional watchdog around SCardTransmit, counts the transfer and splits
 * off the two status bytes. Transmit then re-sends on 6Cxx with the length the card named and
 * chains 61xx answers with GET RESPONSE. Each PC/SC error becomes a CardError whose Failure kind
 * separates a missing service, a missing reader, a missing card and a busy reader from the rest.
 */
#include "PcscReader.h"

#include <algorithm>
#include <utility>

#include "CardError.h"

namespace cardreader {
namespace {

std::string Text(LONG rv) { return pcsc_stringify_error(rv); }

// Failures of a card that was there a moment ago.
bool IsCardLost(LONG rv) {
    // Exchange checks these before calling Fail, so a pulled card, a reset and a lost connection
    // all become Failure::Removed rather than Other.
    return rv == SCARD_W_REMOVED_CARD || rv == SCARD_E_NO_SMARTCARD || rv == SCARD_W_RESET_CARD ||
           rv == SCARD_W_UNPOWERED_CARD || rv == SCARD_W_UNRESPONSIVE_CARD || rv == SCARD_E_READER_UNAVAILABLE ||
           rv == SCARD_E_NOT_TRANSACTED || rv == SCARD_E_COMM_DATA_LOST;
}

// Gives the codes a user can act on their own Failure kinds; any other code becomes Other, with
// `what`, a colon and pcsc-lite's text for the code.
[[noreturn]] void Fail(LONG rv, const std::string& what) {
    if (rv == SCARD_E_NO_SERVICE || rv == SCARD_E_SERVICE_STOPPED)
        throw CardError(Failure::NoService, "the smart-card service (pcscd) is not running");
    if (rv == SCARD_E_NO_READERS_AVAILABLE || rv == SCARD_E_UNKNOWN_READER)
        throw CardError(Failure::NoReader, "no card reader found");
    if (rv == SCARD_E_SHARING_VIOLATION) throw CardError(Failure::ReaderBusy, "another program holds the card reader");
    throw CardError(Failure::Other, what + ": " + Text(rv));
}

}  // namespace

PcscContext::PcscContext() {
    // Fail throws on any error, so a constructed PcscContext always holds a context for the
    // destructor to release.
    if (const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context_); rv != SCARD_S_SUCCESS)
        Fail(rv, "cannot reach the smart-card service");
}

PcscContext::~PcscContext() { SCardReleaseContext(context_); }

std::vector<std::string> PcscContext::Readers() const {
    // Lists in two calls: the first, with no buffer, only learns the size of the multi-string, and
    // the second fills it. The list can change between the calls, so each call takes "no readers"
    // as an empty result rather than a failure.
    DWORD size = 0;
    LONG rv = SCardListReaders(context_, nullptr, nullptr, &size);
    if (rv == SCARD_E_NO_READERS_AVAILABLE) return {};
    if (rv != SCARD_S_SUCCESS) Fail(rv, "cannot list the card readers");
    std::string names(size, '\0');
    rv = SCardListReaders(context_, nullptr, names.data(), &size);
    if (rv == SCARD_E_NO_READERS_AVAILABLE) return {};
    if (rv != SCARD_S_SUCCESS) Fail(rv, "cannot list the card readers");
    return ReaderNames(names);
}

std::vector<std::string> ReaderNames(const std::string& multiString) {
    std::vector<std::string> readers;
    // Each name runs to its zero byte, and the next name starts one byte after it. The loop ends
    // at an empty name, which is the list's closing zero, or at the end of the buffer. For example
    // "A\0B\0\0" gives {"A", "B"}.
    for (std::size_t at = 0; at < multiString.size() && multiString[at];) {
        readers.emplace_back(multiString.c_str() + at);
        at += readers.back().size() + 1;
    }
    return readers;
}

// Polls in rounds. Each round lists the readers afresh, reads their state at once, and then sleeps
// on a status change for the time left, but never more than a second.
std::string PcscContext::WaitForCard(const std::string& reader, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto readers = Readers();
        // Checked again every round, so a named reader that is unplugged during the wait ends it
        // with NoReader instead of running out the timeout.
        if (readers.empty()) throw CardError(Failure::NoReader, "no card reader found");
        if (!reader.empty() && std::find(readers.begin(), readers.end(), reader) == readers.end())
            throw CardError(Failure::NoReader, "no card reader named \"" + reader + "\"");
        std::vector<SCARD_READERSTATE> states;
        for (const auto& name : readers)
            if (reader.empty() || name == reader) states.push_back({name.c_str(), nullptr, SCARD_STATE_UNAWARE, 0, 0, {}});
        // With a zero timeout and UNAWARE as the known state, the call only reports the present
        // state, so SCARD_E_TIMEOUT here is not a failure.
        LONG rv = SCardGetStatusChange(context_, 0, states.data(), static_cast<DWORD>(states.size()));
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT) Fail(rv, "cannot read the card reader's state");
        for (const auto& s : states)
            if ((s.dwEventState & SCARD_STATE_PRESENT) && !(s.dwEventState & SCARD_STATE_MUTE)) return s.szReader;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The deadline is checked only after the readers were looked at once, so even a zero
        // timeout gets one look before NoCard.
        if (left.count() <= 0) throw CardError(Failure::NoCard, "no card in the reader");
        // Wake on the next change of any watched reader (a card inserted), at
        // most a second apart so that readers plugged in meanwhile are seen.
        for (auto& s : states) s.dwCurrentState = s.dwEventState;
        // Each wait lasts min(time left, 1000) ms. With 2500 ms left, for example, the waits are
        // 1000, 1000 and 500 ms, and the next round's listing picks up readers plugged in
        // meanwhile.
        rv = SCardGetStatusChange(context_, static_cast<DWORD>(std::min<long long>(left.count(), 1000)), states.data(),
                                  static_cast<DWORD>(states.size()));
        // SCARD_E_UNKNOWN_READER means a watched reader went away during the wait; the next
        // round's fresh list deals with it.
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT && rv != SCARD_E_UNKNOWN_READER)
            Fail(rv, "cannot read the card reader's state");
    }
}

PcscCard PcscContext::Connect(const std::string& reader) const {
    SCARDHANDLE handle = 0;
    DWORD protocol = 0;
    // Exclusive sharing keeps other programs off the card while it is in use. Either protocol is
    // accepted, and the negotiated one is stored to choose the PCI for SCardTransmit.
    const LONG rv = SCardConnect(context_, reader.c_str(), SCARD_SHARE_EXCLUSIVE, SCARD_PROTOCOL_T1 | SCARD_PROTOCOL_T0,
                                 &handle, &protocol);
    if (rv == SCARD_E_NO_SMARTCARD || rv == SCARD_W_REMOVED_CARD) throw CardError(Failure::NoCard, "no card in the reader");
    if (rv == SCARD_W_UNRESPONSIVE_CARD || rv == SCARD_W_UNPOWERED_CARD)
        throw CardError(Failure::Other, "the card does not answer (inserted the wrong way round?)");
    if (rv != SCARD_S_SUCCESS) Fail(rv, "cannot connect to the card");
    return PcscCard(handle, protocol, reader);
}

PcscCard::PcscCard(SCARDHANDLE handle, DWORD protocol, std::string reader)
    : handle_(handle), protocol_(protocol), reader_(std::move(reader)) {}

// The source's handle becomes 0, so its destructor skips SCardDisconnect and only the new object
// disconnects.
PcscCard::PcscCard(PcscCard&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), protocol_(other.protocol_), reader_(std::move(other.reader_)),
      count_(other.count_) {}

PcscCard::~PcscCard() {
    // SCARD_LEAVE_CARD disconnects without resetting or powering down the card.
    if (handle_) SCardDisconnect(handle_, SCARD_LEAVE_CARD);
}

Response PcscCard::Exchange(const Bytes& apdu) {
    // Room for 260 bytes: the data of an answer plus its two status bytes.
    std::uint8_t buffer[258 + 2];
    DWORD length = sizeof buffer;
    const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
    // The watchdog is armed with the command's name just before the transmit and disarmed right
    // after, so only the exchange itself falls under its limit.
    if (watchdog_) watchdog_->Arm(CommandName(apdu));
    const LONG rv = SCardTransmit(handle_, pci, apdu.data(), static_cast<DWORD>(apdu.size()), nullptr, buffer, &length);
    if (watchdog_) watchdog_->Disarm();
    if (IsCardLost(rv)) throw CardError(Failure::Removed, "the card was removed or stopped answering");
    if (rv != SCARD_S_SUCCESS) Fail(rv, CommandName(apdu) + " could not be sent");
    // An answer too short to hold a status word is treated like a card that stopped answering.
    if (length < 2) throw CardError(Failure::Removed, "the card was removed or stopped answering");
    // Only answered exchanges are counted; a failed exchange throws before reaching this point.
    ++count_.commands;
    count_.bytesSent += apdu.size();
    count_.bytesReceived += length;
    Response r;
    // The data is everything before the last two bytes, and sw is SW1 << 8 | SW2; for example 90
    // 00 gives 0x9000.
    r.data.assign(buffer, buffer + length - 2);
    r.sw = static_cast<std::uint16_t>(buffer[length - 2] << 8 | buffer[length - 1]);
    return r;
}

Response PcscCard::Transmit(const Bytes& apdu) {
    Response r = Exchange(apdu);
    // A command shorter than a header plus one length byte has no Le to correct, so its 6Cxx
    // answer is returned unchanged.
    if (r.Sw1() == Sw::WrongLe && apdu.size() >= 5) {
        // Le is the last byte, except for a command with data and no Le.
        Bytes again = apdu;
        // A command with data and no Le is exactly 5 + Lc bytes long, so the card's length is
        // appended. Otherwise the last byte is Le and it is replaced. For example, 00 B0 00 00 00
        // answered with 6C 1A is sent again as 00 B0 00 00 1A.
        if (apdu.size() > 5 && apdu.size() == 5u + apdu[4]) again.push_back(r.Sw2());
        else again.back() = r.Sw2();
        r = Exchange(again);
    }
    // Every round must bring data and the whole stays bounded: a card that
    // announces more forever must not hold the reader or the memory.
    while (r.Sw1() == Sw::MoreData) {
        Response more = Exchange(Command::GetResponse(r.Sw2()));
        // An empty chunk that still says 61xx would loop without end, so it fails at once. An
        // empty chunk with any other status ends the loop normally.
        if (more.data.empty() && more.Sw1() == Sw::MoreData)
            throw CardError(Failure::Other, "the card announced more data (" + SwText(more.sw) + ") in answer to " +
                                                CommandName(apdu) + " but gave none");
        r.data.insert(r.data.end(), more.data.begin(), more.data.end());
        // The status of the last chunk becomes the status of the whole answer.
        r.sw = more.sw;
        // If the first answer held no data and each GET RESPONSE brings 255 bytes, the total
        // passes 65,536 on the 258th round, which then throws.
        if (r.data.size() > kLongestAnswer)
            throw CardError(Failure::Other, "the card kept announcing more data (" + SwText(r.sw) + ") in answer to " +
                                                CommandName(apdu) + ", past " + std::to_string(kLongestAnswer) +
                                                " bytes: no answer of a tachograph card is that long");
    }
    return r;
}

}  // namespace cardreader
