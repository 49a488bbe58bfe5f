/*
 * Turns PC/SC state changes into a queue of ReaderEvents. Next drains the queue first. It then
 * connects a context if none is held, retrying about once a second while the service is absent,
 * and lists the readers when none are known. Otherwise it blocks in Wait on SCardGetStatusChange
 * over every known reader plus the PnP entry. readers_ keeps each reader's last state so that Wait
 * can tell a card put in from one taken out, and Refresh compares a fresh list against readers_ to
 * report readers added and gone. When the service is lost the context is released and every known
 * card and reader is reported gone, and the next round reconnects and adds them again.
 */
#include "ReaderWatch.h"

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "CardError.h"
#include "PcscReader.h"

namespace cardreader {
namespace {

// These codes mean the context itself can no longer be used, so callers drop it and reconnect
// instead of throwing.
bool ServiceGone(LONG rv) {
    return rv == SCARD_E_NO_SERVICE || rv == SCARD_E_SERVICE_STOPPED || rv == SCARD_E_INVALID_HANDLE ||
           rv == SCARD_F_COMM_ERROR;
}

// A reader whose state is unknown or unavailable does not count as holding a card, even when
// PRESENT is set.
bool HasCard(DWORD state) {
    return (state & SCARD_STATE_PRESENT) && !(state & (SCARD_STATE_UNKNOWN | SCARD_STATE_UNAVAILABLE));
}

[[noreturn]] void Fail(LONG rv) {
    throw CardError(Failure::Other, std::string("cannot watch the card readers: ") + pcsc_stringify_error(rv));
}

// PC/SC's PnP pseudo-reader, whose state changes when a reader is plugged in or out.
constexpr const char* kPnp = "\\\\?PnP?\\Notification";

}  // namespace

ReaderWatch::ReaderWatch(std::string onlyReader) : only_(std::move(onlyReader)) {}

ReaderWatch::~ReaderWatch() { Disconnect(); }

void ReaderWatch::Stop() {
    // stopping_ is set before the cancel, so a Next woken by SCARD_E_CANCELLED sees it on its next
    // loop. The context is read once so that the cancel uses a single value.
    stopping_ = true;
    if (const SCARDCONTEXT context = context_) SCardCancel(context);
}

bool ReaderWatch::Connect() {
    if (context_) return true;
    SCARDCONTEXT context = 0;
    const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    // A missing service is not an error here: Next waits and tries again.
    if (ServiceGone(rv)) return false;
    if (rv != SCARD_S_SUCCESS) Fail(rv);
    context_ = context;
    return true;
}

void ReaderWatch::Disconnect() {
    // exchange(0) makes the release happen only once, and after it Stop finds no context to
    // cancel. Resetting pnpState_ together with readers_ makes Next list the readers afresh after
    // reconnecting.
    if (const SCARDCONTEXT context = context_.exchange(0)) SCardReleaseContext(context);
    for (const auto& [name, state] : readers_) Gone(name, state);
    readers_.clear();
    pnpState_ = 0;
}

void ReaderWatch::Gone(const std::string& reader, DWORD state) {
    if (HasCard(state)) events_.push_back({ReaderEvent::Kind::CardRemoved, reader});
    events_.push_back({ReaderEvent::Kind::ReaderGone, reader});
}

void ReaderWatch::Refresh() {
    DWORD size = 0;
    LONG rv = SCardListReaders(context_, nullptr, nullptr, &size);
    std::string names;
    if (rv == SCARD_S_SUCCESS) {
        names.assign(size, '\0');
        rv = SCardListReaders(context_, nullptr, names.data(), &size);
    }
    // Mirrors PcscContext::Readers, except that losing the service disconnects instead of
    // throwing.
    if (rv == SCARD_E_NO_READERS_AVAILABLE) names.clear();
    else if (ServiceGone(rv)) return Disconnect();
    else if (rv != SCARD_S_SUCCESS) Fail(rv);
    std::set<std::string> now;
    for (const std::string& name : ReaderNames(names))
        if (only_.empty() || name == only_) now.insert(name);
    for (auto it = readers_.begin(); it != readers_.end();) {
        if (now.contains(it->first)) {
            ++it;
            continue;
        }
        Gone(it->first, it->second);
        it = readers_.erase(it);
    }
    for (const std::string& name : now)
        if (readers_.emplace(name, SCARD_STATE_UNAWARE).second) events_.push_back({ReaderEvent::Kind::ReaderAdded, name});
}

void ReaderWatch::Wait() {
    std::vector<SCARD_READERSTATE> states;
    for (const auto& [name, state] : readers_) states.push_back({name.c_str(), nullptr, state, 0, 0, {}});
    // The PnP entry is always watched, so plugging in a first reader wakes the wait even when no
    // reader is known.
    states.push_back({kPnp, nullptr, pnpState_, 0, 0, {}});
    // With INFINITE, only a change, Stop's cancel or a failure ends the wait.
    const LONG rv = SCardGetStatusChange(context_, INFINITE, states.data(), static_cast<DWORD>(states.size()));
    if (rv == SCARD_E_CANCELLED || rv == SCARD_E_TIMEOUT) return;
    if (ServiceGone(rv)) return Disconnect();
    // A reader went between listing and waiting: list again.
    if (rv == SCARD_E_UNKNOWN_READER || rv == SCARD_E_READER_UNAVAILABLE) return Refresh();
    if (rv != SCARD_S_SUCCESS) Fail(rv);
    bool relist = false;
    for (const SCARD_READERSTATE& s : states) {
        if (!(s.dwEventState & SCARD_STATE_CHANGED)) continue;
        // CHANGED is removed so that the stored value can serve as the current state of the next
        // call.
        const DWORD now = s.dwEventState & ~SCARD_STATE_CHANGED;
        if (std::string(s.szReader) == kPnp) {
            pnpState_ = now;
            relist = true;
            continue;
        }
        DWORD& known = readers_[s.szReader];
        // UNKNOWN or IGNORE means the reader went away or cannot be used, so the list is redone
        // instead of reporting a card.
        if (now & (SCARD_STATE_UNKNOWN | SCARD_STATE_IGNORE)) relist = true;
        else if (HasCard(now) && !HasCard(known)) events_.push_back({ReaderEvent::Kind::CardInserted, s.szReader});
        else if (!HasCard(now) && HasCard(known)) events_.push_back({ReaderEvent::Kind::CardRemoved, s.szReader});
        // Stored in every case, including relists, so the next Wait starts from the state that was
        // last seen.
        known = now;
    }
    // A single relist covers all the changes of one wait.
    if (relist) Refresh();
}

ReaderEvent ReaderWatch::Next() {
    for (;;) {
        if (stopping_) return {};
        if (!events_.empty()) {
            ReaderEvent e = std::move(events_.front());
            events_.pop_front();
            return e;
        }
        if (!Connect()) {
            // No service: look again in a moment, and end at once when asked.
            for (int i = 0; i < 10 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // No readers and a PnP state of 0 means nothing has been listed since connecting. If
        // Refresh adds nothing, the loop goes on to Wait, which then watches only the PnP entry.
        if (readers_.empty() && pnpState_ == 0) {
            Refresh();
            if (!events_.empty()) continue;
        }
        Wait();
    }
}

}  // namespace cardreader
