/*
 * Parses the STICKLINK_SIM_FAULTS text into per-call failures, one board fault and frame-range
 * items, and answers which faults apply to a given frame. Frame items keep their action text.
 * Parse applies that text once to a scratch FrameFault only to validate it, and forFrame applies
 * it again for every matching item. Items covering the same frame therefore add up, and later ones
 * override values such as status. One item that does not parse rejects the whole text.
 */
#include "sim/SimFaults.h"

#include <charconv>
#include <limits>

namespace sticklink::sim {
namespace {

// The order must match DeviceCall: Parse sets failing_ at the index of the matching name, and
// fails() indexes by the enum value.
constexpr std::array<std::string_view, 11> kCallNames = {"open", "reset", "baud",   "chars",  "flow", "timeouts",
                                                         "purge", "info", "list", "serial", "write"};

// Always returns at least one part: an empty text gives one empty part, and "a,,b" gives "a", "",
// "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

template <typename T>
bool number(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits of a value that fits T, so cmd=300 fails as out of range for a
    // uint8_t.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool hexBytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
    // Two hex digits per byte, so "0a1B" gives 0x0a, 0x1b. An odd length or any non-hex digit
    // rejects the value; an empty value gives an empty payload.
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
        if (ec != std::errc() || end != text.data() + i + 2) return false;
        bytes.push_back(b);
    }
    return true;
}

// Applies one action to fault; false when it is not an action.
bool apply(std::string_view action, FrameFault& fault) {
    const auto eq = action.find('=');
    const std::string_view key = action.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : action.substr(eq + 1);
    if (eq == std::string_view::npos) {
        // The assignment yields true, so a known flag both sets itself and reports success.
        if (key == "nack") return fault.nack = true;
        if (key == "silent") return fault.silent = true;
        if (key == "crc") return fault.crc = true;
        if (key == "partial") return fault.partial = true;
        if (key == "short") return fault.tooShort = true;
        if (key == "empty") return fault.empty = true;
        if (key == "noise") return fault.noise = true;
        return false;
    }
    if (key == "status") {
        std::uint32_t v = 0;
        if (!number(value, v)) return false;
        fault.status = v;
        return true;
    }
    if (key == "payload") {
        std::vector<std::uint8_t> bytes;
        if (!hexBytes(value, bytes)) return false;
        fault.payload = std::move(bytes);
        return true;
    }
    if (key == "cmd") {
        std::uint8_t v = 0;
        if (!number(value, v)) return false;
        fault.command = v;
        return true;
    }
    // Unlike status and cmd, the delay is parsed straight into the fault instead of through a
    // local.
    if (key == "delay") return number(value, fault.delayMs);
    return false;
}

bool frameRange(std::string_view trigger, std::uint32_t& first, std::uint32_t& last) {
    constexpr auto kEnd = std::numeric_limits<std::uint32_t>::max();
    // Frames are counted from 1, so every range starts at 1 or above; "*" and "N+" run to the
    // largest uint32 value.
    if (trigger == "*") {
        first = 1;
        last = kEnd;
        return true;
    }
    if (trigger.ends_with('+')) {
        last = kEnd;
        return number(trigger.substr(0, trigger.size() - 1), first) && first > 0;
    }
    // "3-7" covers frames 3 to 7 and "4" covers frame 4 only; "0", "7-3" and "-5" are rejected.
    const auto dash = trigger.find('-');
    if (dash == std::string_view::npos) {
        if (!number(trigger, first) || first == 0) return false;
        last = first;
        return true;
    }
    return number(trigger.substr(0, dash), first) && number(trigger.substr(dash + 1), last) && first > 0 &&
           first <= last;
}

}  // namespace

std::optional<SimFaults> SimFaults::Parse(std::string_view text, std::string& error) {
    SimFaults faults;
    // An empty setting means no faults at all.
    if (text.empty()) return faults;
    for (std::string_view item : split(text, ',')) {
        const auto colon = item.find(':');
        const std::string_view trigger = item.substr(0, colon);
        const std::string_view actions = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        // An item without a colon is rejected before its trigger is looked at.
        bool ok = colon != std::string_view::npos;
        if (ok && trigger == "board") {
            // Any action other than "fail" first sets Deaf, then ok rejects everything but "deaf",
            // and a rejected item aborts the whole parse.
            faults.board_ = actions == "fail" ? BoardFault::Fail : BoardFault::Deaf;
            ok = actions == "fail" || actions == "deaf";
        } else if (ok && !trigger.empty() && (trigger[0] < '0' || trigger[0] > '9') && trigger != "*") {
            ok = false;
            for (std::size_t i = 0; i < kCallNames.size(); ++i)
                if (trigger == kCallNames[i] && actions == "fail") faults.failing_[i] = ok = true;
        } else if (ok) {
            // first and last start at 0 and are filled by frameRange; the action text is stored
            // verbatim for forFrame.
            Item parsed{0, 0, std::string(actions)};
            FrameFault check;
            ok = frameRange(trigger, parsed.first, parsed.last);
            // Actions are checked left to right, and the first bad one fails the item;
            // "nack+status=x" fails on the status.
            for (std::string_view action : split(actions, '+')) ok = ok && apply(action, check);
            if (ok) faults.items_.push_back(std::move(parsed));
        }
        if (!ok) {
            // The message quotes the whole rejected item, for example cannot use "5:bogus".
            error = "cannot use \"" + std::string(item) + "\"";
            return std::nullopt;
        }
    }
    return faults;
}

FrameFault SimFaults::forFrame(std::uint32_t frame) const {
    FrameFault fault;
    for (const Item& item : items_)
        if (frame >= item.first && frame <= item.last)
            for (std::string_view action : split(item.actions, '+')) apply(action, fault);
    return fault;
}

}  // namespace sticklink::sim
