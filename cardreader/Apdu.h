#pragma once
// The card commands of a tachograph card download and the card's answers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cardreader {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

struct Response {
    Bytes data;
    std::uint16_t sw = 0;

    bool Ok() const { return sw == 0x9000; }
    std::uint8_t Sw1() const { return static_cast<std::uint8_t>(sw >> 8); }
    std::uint8_t Sw2() const { return static_cast<std::uint8_t>(sw); }
};

namespace Sw {
constexpr std::uint16_t Ok = 0x9000;
constexpr std::uint16_t EndOfFile = 0x6282;          // fewer bytes than asked: the file ends
constexpr std::uint16_t WrongLength = 0x6700;
constexpr std::uint16_t SecurityNotSatisfied = 0x6982;
constexpr std::uint16_t NoCurrentEf = 0x6986;
constexpr std::uint16_t FileNotFound = 0x6A82;
constexpr std::uint16_t WrongParameters = 0x6A86;
constexpr std::uint16_t OffsetOutsideFile = 0x6B00;
constexpr std::uint16_t InsNotSupported = 0x6D00;
constexpr std::uint16_t ClaNotSupported = 0x6E00;
constexpr std::uint8_t MoreData = 0x61;               // 61xx: xx bytes wait for GET RESPONSE
constexpr std::uint8_t WrongLe = 0x6C;                // 6Cxx: ask again with Le = xx
}  // namespace Sw

namespace Ins {
constexpr std::uint8_t Select = 0xA4;
constexpr std::uint8_t ReadBinary = 0xB0;
constexpr std::uint8_t ReadBinaryOdd = 0xB1;  // offset in a data object: beyond 32,767
constexpr std::uint8_t UpdateBinary = 0xD6;
constexpr std::uint8_t GetResponse = 0xC0;
constexpr std::uint8_t SecurityOperation = 0x2A;  // PSO and PERFORM HASH OF FILE
}  // namespace Ins

// Command APDUs (short length fields). Le 0 stands for 256.
namespace Command {
Bytes SelectMf();
Bytes SelectEf(std::uint16_t fid);
Bytes SelectAid(const Bytes& aid);
Bytes ReadBinary(std::uint16_t offset, std::uint8_t le);
// READ BINARY of the current EF with the offset in data object 54; the card
// answers with the data in data object 53.
Bytes ReadBinaryOdd(std::uint32_t offset, std::uint8_t le);
Bytes UpdateBinary(std::uint16_t offset, const Bytes& data);
Bytes PerformHashOfFile();
Bytes ComputeDigitalSignature(std::uint8_t le);
Bytes GetResponse(std::uint8_t le);
}  // namespace Command

// The data of an answer to ReadBinaryOdd (data object 53); nothing when the
// answer is no such object.
std::optional<Bytes> OffsetDataObject(const Bytes& answer);

// "SELECT FILE 0504", "READ BINARY", "PSO: COMPUTE DIGITAL SIGNATURE", ...
std::string CommandName(const Bytes& apdu);
// "6A82"
std::string SwText(std::uint16_t sw);

}  // namespace cardreader
