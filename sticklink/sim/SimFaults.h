#pragma once
// Misbehaviour of the simulated devices on request (STICKLINK_SIM_FAULTS).
//
//   faults  := item ("," item)*
//   item    := frames ":" action ("+" action)*  |  call ":fail"  |  "board:" ("fail" | "deaf")
//   frames  := N | N "-" M | N "+" | "*"      frames the stick receives, counted from 1
//   action  := "nack"        answer NACK, ignore the frame
//            | "silent"      answer nothing, ignore the frame
//            | "crc"         answer with a wrong CRC
//            | "partial"     send only the first half of the answer
//            | "short"       answer with a length field 10 bytes too long
//            | "empty"       answer with an empty frame (00 01)
//            | "noise"       answer with bytes outside any frame
//            | "status=V"    acknowledge (or read end) with status V
//            | "payload=HEX" answer with this payload
//            | "cmd=N"       answer with this command code
//            | "delay=MS"    answer after MS simulated milliseconds
//   call    := open | reset | baud | chars | flow | timeouts | purge | info | list | serial | write
//
// Content faults (status, payload) change what the stick answers, also when
// it repeats the answer; transmission faults (crc, partial, short, empty,
// noise, cmd) spoil only this one transmission.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sticklink::sim {

struct FrameFault {
    bool nack = false;
    bool silent = false;
    bool crc = false;
    bool partial = false;
    bool tooShort = false;
    bool empty = false;
    bool noise = false;
    std::optional<std::uint32_t> status;
    std::optional<std::vector<std::uint8_t>> payload;
    std::optional<std::uint8_t> command;
    std::uint32_t delayMs = 0;
};

enum class DeviceCall { Open, Reset, Baud, Chars, Flow, Timeouts, Purge, Info, List, Serial, Write };
enum class BoardFault { None, Fail, Deaf };

class SimFaults {
public:
    // nullopt with a message in error when text does not parse.
    static std::optional<SimFaults> Parse(std::string_view text, std::string& error);

    FrameFault forFrame(std::uint32_t frame) const;
    bool fails(DeviceCall call) const { return failing_[static_cast<std::size_t>(call)]; }
    BoardFault board() const { return board_; }

private:
    struct Item {
        std::uint32_t first;
        std::uint32_t last;
        std::string actions;
    };
    std::vector<Item> items_;
    std::array<bool, 11> failing_{};
    BoardFault board_ = BoardFault::None;
};

}  // namespace sticklink::sim
