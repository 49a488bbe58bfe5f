#pragma once
// Watching card readers for cards put in and taken out, and for readers
// plugged in or out (PC/SC's \\?PnP?\Notification), one event at a time. A
// PC/SC service that stops (pcscd restarted) shows as its readers going; the
// watch reconnects and finds them again.
#include <winscard.h>

#include <atomic>
#include <deque>
#include <map>
#include <string>

namespace cardreader {

struct ReaderEvent {
    enum class Kind { ReaderAdded, ReaderGone, CardInserted, CardRemoved, Stopped };
    Kind kind = Kind::Stopped;
    std::string reader;
};

class ReaderWatch {
public:
    // onlyReader: the name of the one reader to watch; empty for all.
    explicit ReaderWatch(std::string onlyReader);
    ~ReaderWatch();
    ReaderWatch(const ReaderWatch&) = delete;
    ReaderWatch& operator=(const ReaderWatch&) = delete;

    // Blocks until the next event. A card already in a reader when the watch
    // starts (or the reader appears) counts as inserted. Stopped once Stop()
    // was called. Raises CardError for PC/SC failures other than the service going.
    ReaderEvent Next();
    // From any thread (a signal's): ends a waiting Next() with Stopped.
    void Stop();

private:
    bool Connect();
    void Disconnect();
    void Refresh();  // the reader list anew: added and gone readers
    void Gone(const std::string& reader, DWORD state);  // its card and itself, as events
    void Wait();

    std::string only_;
    std::atomic<bool> stopping_{false};
    std::atomic<SCARDCONTEXT> context_{0};
    std::map<std::string, DWORD> readers_;  // name -> last event state
    DWORD pnpState_ = 0;
    std::deque<ReaderEvent> events_;
};

}  // namespace cardreader
