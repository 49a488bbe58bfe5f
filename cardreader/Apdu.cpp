#include "Apdu.h"

#include <cstdio>

namespace cardreader {
namespace {

std::uint8_t Hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Lo(std::uint16_t v) { return static_cast<std::uint8_t>(v); }

std::string Hex(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

}  // namespace

namespace Command {

Bytes SelectMf() { return {0x00, Ins::Select, 0x00, 0x0C, 0x02, 0x3F, 0x00}; }

Bytes SelectEf(std::uint16_t fid) { return {0x00, Ins::Select, 0x02, 0x0C, 0x02, Hi(fid), Lo(fid)}; }

Bytes SelectAid(const Bytes& aid) {
    Bytes apdu{0x00, Ins::Select, 0x04, 0x0C, static_cast<std::uint8_t>(aid.size())};
    apdu.insert(apdu.end(), aid.begin(), aid.end());
    return apdu;
}

Bytes ReadBinary(std::uint16_t offset, std::uint8_t le) { return {0x00, Ins::ReadBinary, Hi(offset), Lo(offset), le}; }

Bytes UpdateBinary(std::uint16_t offset, const Bytes& data) {
    Bytes apdu{0x00, Ins::UpdateBinary, Hi(offset), Lo(offset), static_cast<std::uint8_t>(data.size())};
    apdu.insert(apdu.end(), data.begin(), data.end());
    return apdu;
}

Bytes PerformHashOfFile() { return {0x80, Ins::SecurityOperation, 0x90, 0x00}; }

Bytes ComputeDigitalSignature(std::uint8_t le) { return {0x00, Ins::SecurityOperation, 0x9E, 0x9A, le}; }

Bytes GetResponse(std::uint8_t le) { return {0x00, Ins::GetResponse, 0x00, 0x00, le}; }

}  // namespace Command

std::string CommandName(const Bytes& apdu) {
    if (apdu.size() < 4) return "malformed command";
    switch (apdu[1]) {
        case Ins::Select:
            if (apdu[2] == 0x04) return "SELECT FILE (application)";
            return apdu.size() >= 7 ? "SELECT FILE " + Hex(static_cast<std::uint16_t>(apdu[5] << 8 | apdu[6]))
                                    : "SELECT FILE";
        case Ins::ReadBinary: return "READ BINARY";
        case Ins::UpdateBinary: return "UPDATE BINARY";
        case Ins::GetResponse: return "GET RESPONSE";
        case Ins::SecurityOperation:
            return apdu[0] == 0x80 ? "PERFORM HASH OF FILE" : "PSO: COMPUTE DIGITAL SIGNATURE";
        default: return "command " + Hex(static_cast<std::uint16_t>(apdu[0] << 8 | apdu[1]));
    }
}

std::string SwText(std::uint16_t sw) { return Hex(sw); }

}  // namespace cardreader
