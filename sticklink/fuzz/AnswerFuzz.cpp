/*
 * Drives the library's tasks against an arbitrary stream of device answers. ScriptedDriver hands
 * out handles that all read from one shared cursor into the answer bytes, so each task consumes
 * what earlier tasks left, and every write is accepted whole. A read that finds nothing advances
 * the virtual clock by 250 ms, so waits and time-outs pass without real time. runTasksOnAnswers
 * runs a buffer read, a size check, a file write and then the remaining modes, in a fixed order on
 * one LinkState.
 */
#include "fuzz/AnswerFuzz.h"

#include <array>

#include "calls/CallFrame.h"
#include "calls/SizeCheck.h"

namespace sticklink::fuzz {
namespace {

// A device that answers with a fixed byte string and then stays silent; a
// read that finds nothing lets 250 ms pass, so time-outs come quickly.
class ScriptedDriver final : public FtDriver {
public:
    explicit ScriptedDriver(std::span<const std::uint8_t> answers) : answers_(answers) {}

    FtStatus ListCount(std::uint32_t& count) override {
        count = 1;
        return kFtOk;
    }
    FtStatus ListSerial(std::uint32_t, std::string& serial) override {
        serial = "FUZZ";
        return kFtOk;
    }
    FtStatus Open(std::uint32_t, std::unique_ptr<FtHandle>& handle) override {
        handle = std::make_unique<Handle>(*this);
        return kFtOk;
    }
    corvane::platform::Clock& clock() override { return clock_; }

private:
    class Handle final : public FtHandle {
    public:
        explicit Handle(ScriptedDriver& driver) : driver_(driver) {}
        FtStatus ResetDevice() override { return kFtOk; }
        FtStatus SetUSBParameters(std::uint32_t, std::uint32_t) override { return kFtOk; }
        FtStatus SetBaudRate(std::uint32_t) override { return kFtOk; }
        FtStatus SetDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return kFtOk; }
        FtStatus SetFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return kFtOk; }
        FtStatus SetTimeouts(std::uint32_t, std::uint32_t) override { return kFtOk; }
        FtStatus Purge(std::uint32_t) override { return kFtOk; }
        FtStatus GetDeviceInfo(FtDeviceInfo& info) override {
            info.description = "fuzz";
            return kFtOk;
        }
        FtStatus ClrDtr() override { return kFtOk; }
        FtStatus SetRts() override { return kFtOk; }
        FtStatus ClrRts() override { return kFtOk; }
        FtStatus Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
            got = 0;
            auto& d = driver_;
            while (got < count && d.pos_ < d.answers_.size()) buffer[got++] = d.answers_[d.pos_++];
            // Time advances only on an empty read, so a steady stream of data never moves the
            // clock forward.
            if (got == 0) d.clock_.Advance(250);
            return kFtOk;
        }
        FtStatus Write(const std::uint8_t*, std::uint32_t count, std::uint32_t& written) override {
            written = count;
            return kFtOk;
        }

    private:
        ScriptedDriver& driver_;
    };

    std::span<const std::uint8_t> answers_;
    std::size_t pos_ = 0;
    corvane::platform::VirtualClock clock_;
};

}  // namespace

void runTasksOnAnswers(std::span<const std::uint8_t> answers) {
    LinkState s(std::make_unique<ScriptedDriver>(answers));
    // The file name with its terminating NUL, the same form textWithNul gives the exported calls.
    const std::array<std::uint8_t, 2> name = {'F', 0};
    std::array<std::uint8_t, 64> buffer{};

    // The read goes into a 64-byte buffer owned by this call, and the buffer outlives every task
    // that uses it.
    setBufferTransfer(s, reinterpret_cast<char*>(buffer.data()), buffer.size());
    runTask(s, eRead, name);
    checkFileSize(s, "F");
    // Writes take /dev/null as their local file.
    setFileTransfer(s, "/dev/null");
    runTask(s, eWrite, name);
    for (std::int32_t mode : {eDel, eSNR, eLeds, eSec, eRc}) runTask(s, mode, name);
    for (std::int32_t mode : {eFormat, ePrepareDL, eFreq}) runTask(s, mode, std::nullopt);
}

}  // namespace sticklink::fuzz
