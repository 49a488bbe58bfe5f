#pragma once
// The stick's tasks, one class per kind of exchange.
#include <cstdint>

#include "tasks/Task.h"

namespace sticklink {

inline constexpr std::size_t kDataBlockSize = 1024;
inline constexpr int kMaxTransferErrors = 10;

class DirTask final : public Task {
public:
    void start(LinkState& s) const override;
    void decode(LinkState& s) const override;
};

class WriteTask final : public Task {
public:
    void start(LinkState& s) const override;
    void timedOut(LinkState& s, int result) const override;
    void decode(LinkState& s) const override;
    void failed(LinkState& s) const override;
};

class ReadTask final : public Task {
public:
    void start(LinkState& s) const override;
    void put(LinkState& s) const override;
    void timedOut(LinkState& s, int result) const override;
    void decode(LinkState& s) const override;
    void failed(LinkState& s) const override;
};

// Delete, format and firmware-download preparation: one request, answered
// by an acknowledge whose status is the task's value.
class AcknowledgedTask final : public Task {
public:
    AcknowledgedTask(std::uint8_t command, std::int32_t timeoutSeconds, bool sendsPayload)
        : command_(command), timeout_(timeoutSeconds), sendsPayload_(sendsPayload) {}
    std::int32_t timeoutSeconds() const override { return timeout_; }
    void start(LinkState& s) const override;
    void decode(LinkState& s) const override;

private:
    std::uint8_t command_;
    std::int32_t timeout_;
    bool sendsPayload_;
};

// Serial number, frequency, LEDs, secure mode, remote control: one request,
// one expected answer whose payload `accept` turns into the result.
class AnsweredTask final : public Task {
public:
    using Hook = void (*)(LinkState& s);
    // prepare (may be null) fills the request payload; without it the
    // request carries the payload the call put there, or none.
    AnsweredTask(std::uint8_t command, bool sendsPayload, Hook prepare, std::uint8_t answer, Hook accept)
        : command_(command), sendsPayload_(sendsPayload), prepare_(prepare), answer_(answer), accept_(accept) {}
    void start(LinkState& s) const override;
    void decode(LinkState& s) const override;

private:
    std::uint8_t command_;
    bool sendsPayload_;
    Hook prepare_;
    std::uint8_t answer_;
    Hook accept_;
};

}  // namespace sticklink
