/*
 * Builds short-form command APDUs to select and read tachograph card files, update them, hash and
 * sign on the card, and fetch pending answers. It also unpacks the answer to the odd-instruction
 * READ BINARY and turns commands and status words into text for messages. Each builder lays out
 * CLA, INS, P1, P2 and the length bytes itself.
 */
#include "Apdu.h"

#include <cstdio>

namespace cardreader {
namespace {

std::uint8_t Hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Lo(std::uint16_t v) { return static_cast<std::uint8_t>(v); }

std::string Hex(std::uint16_t v) {
    char text[8];
    // Four uppercase hex digits; eight bytes leave room for them and the terminating NUL.
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

}  // namespace

namespace Command {

// P1 00 with the identifier 3F00 in two data bytes; P2 0Ch asks the card for no response data.
Bytes SelectMf() { return {0x00, Ins::Select, 0x00, 0x0C, 0x02, 0x3F, 0x00}; }

Bytes SelectEf(std::uint16_t fid) { return {0x00, Ins::Select, 0x02, 0x0C, 0x02, Hi(fid), Lo(fid)}; }

Bytes SelectAid(const Bytes& aid) {
    // The AID length goes into Lc as one byte, so an AID longer than 255 bytes does not fit.
    Bytes apdu{0x00, Ins::Select, 0x04, 0x0C, static_cast<std::uint8_t>(aid.size())};
    apdu.insert(apdu.end(), aid.begin(), aid.end());
    return apdu;
}

Bytes ReadBinary(std::uint16_t offset, std::uint8_t le) { return {0x00, Ins::ReadBinary, Hi(offset), Lo(offset), le}; }

Bytes ReadBinaryOdd(std::uint32_t offset, std::uint8_t le) {
    // Lc at index 4 is a placeholder, set once data object 54 is complete.
    Bytes apdu{0x00, Ins::ReadBinaryOdd, 0x00, 0x00, 0x00, 0x54};
    // Offsets above FFFFh need three bytes. For example, 12345h gives 54 03 01 23 45 with Lc 5,
    // and 8000h gives 54 02 80 00 with Lc 4.
    if (offset > 0xFFFF) apdu.insert(apdu.end(), {0x03, static_cast<std::uint8_t>(offset >> 16)});
    else apdu.push_back(0x02);
    apdu.insert(apdu.end(), {Hi(static_cast<std::uint16_t>(offset)), Lo(static_cast<std::uint16_t>(offset)), le});
    // The data lies between the 5-byte header and the single Le byte, hence size minus 6.
    apdu[4] = static_cast<std::uint8_t>(apdu.size() - 6);
    return apdu;
}

Bytes UpdateBinary(std::uint16_t offset, const Bytes& data) {
    Bytes apdu{0x00, Ins::UpdateBinary, Hi(offset), Lo(offset), static_cast<std::uint8_t>(data.size())};
    apdu.insert(apdu.end(), data.begin(), data.end());
    return apdu;
}

Bytes PerformHashOfFile() { return {0x80, Ins::SecurityOperation, 0x90, 0x00}; }

Bytes ComputeDigitalSignature(std::uint8_t le) { return {0x00, Ins::SecurityOperation, 0x9E, 0x9A, le}; }

Bytes GetResponse(std::uint8_t le) { return {0x00, Ins::GetResponse, 0x00, 0x00, le}; }

}  // namespace Command

std::optional<Bytes> OffsetDataObject(const Bytes& answer) {
    if (answer.size() < 2 || answer[0] != 0x53) return std::nullopt;
    std::size_t length = answer[1], at = 2;
    // Lengths up to 7Fh take one byte, and 81h or 82h announce one or two length bytes; 53 81 80
    // followed by 128 bytes is valid. Any other long form is refused.
    if (length == 0x81 || length == 0x82) {
        const std::size_t bytes = length & 0x7F;
        if (answer.size() < 2 + bytes) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) length = length << 8 | answer[2 + i];
        at += bytes;
    } else if (length > 0x7F) {
        return std::nullopt;
    }
    // The object must fill the answer exactly; trailing or missing bytes give nothing.
    if (answer.size() != at + length) return std::nullopt;
    return Bytes(answer.begin() + static_cast<std::ptrdiff_t>(at), answer.end());
}

std::string CommandName(const Bytes& apdu) {
    if (apdu.size() < 4) return "malformed command";
    switch (apdu[1]) {
        case Ins::Select:
            // P1 04h is selection by AID; other selections name the file identifier from the two
            // data bytes when they are present.
            if (apdu[2] == 0x04) return "SELECT FILE (application)";
            return apdu.size() >= 7 ? "SELECT FILE " + Hex(static_cast<std::uint16_t>(apdu[5] << 8 | apdu[6]))
                                    : "SELECT FILE";
        case Ins::ReadBinary: return "READ BINARY";
        case Ins::ReadBinaryOdd: return "READ BINARY (odd INS)";
        case Ins::UpdateBinary: return "UPDATE BINARY";
        case Ins::GetResponse: return "GET RESPONSE";
        case Ins::SecurityOperation:
            // CLA 80h separates PERFORM HASH OF FILE from PSO, which share INS 2Ah.
            return apdu[0] == 0x80 ? "PERFORM HASH OF FILE" : "PSO: COMPUTE DIGITAL SIGNATURE";
        // Unknown instructions show CLA and INS as four hex digits.
        default: return "command " + Hex(static_cast<std::uint16_t>(apdu[0] << 8 | apdu[1]));
    }
}

std::string SwText(std::uint16_t sw) { return Hex(sw); }

}  // namespace cardreader
