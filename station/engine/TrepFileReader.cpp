/*
 * Reads vehicle facts and card elements out of downloads already on disk, working on byte vectors
 * that ReadFileStart loads. First-generation overviews are read at fixed offsets. Later
 * generations are walked with RecordArrayReader, which moves one cursor through consecutive arrays
 * and stops at the first type mismatch or overrun. CardElement scans card downloads header by
 * header. Each reader returns nullopt or 0 rather than reading past the data.
 */
#include "TrepFileReader.h"

#include <fstream>

namespace corvane::engine {

// Only a failed open gives nullopt. A short file gives a shorter vector, and an empty file an
// empty one.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data(limit);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(limit));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

// A field of only blanks gives an empty string; 'A' 'B' 0x20 0x00 gives "AB".
std::string TrimField(const std::uint8_t* bytes, std::size_t count) {
    auto blank = [](std::uint8_t b) { return b == 0x00 || b == 0x20 || b == 0xFF; };
    std::size_t first = 0, last = count;
    while (first < last && blank(bytes[first])) ++first;
    while (last > first && blank(bytes[last - 1])) --last;
    return std::string(reinterpret_cast<const char*>(bytes + first), last - first);
}

// An offset too close to the end also gives 0, so 0 means both absent and unset.
std::uint32_t TimeRealAt(const std::vector<std::uint8_t>& data, std::size_t offset) {
    if (offset + 4 > data.size()) return 0;
    std::uint32_t value = static_cast<std::uint32_t>(data[offset]) << 24 | data[offset + 1] << 16 |
                          data[offset + 2] << 8 | data[offset + 3];
    return value == 0xFFFFFFFF ? 0 : value;
}

// The header is a type byte and two big-endian 16-bit counts whose product is the array length; 00
// 10 00 03 gives 48 bytes. A wrong type leaves pos_ on the header, while a short body leaves it
// after the header.
std::optional<std::vector<std::uint8_t>> RecordArrayReader::Next(std::uint8_t expectedType) {
    if (pos_ + 5 > data_.size()) return std::nullopt;
    const std::uint8_t* header = data_.data() + pos_;
    if (log_) log_->HexDump(0, header, 5);
    if (header[0] != expectedType) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(header[1] << 8 | header[2]) * (header[3] << 8 | header[4]);
    pos_ += 5;
    if (pos_ + length > data_.size()) return std::nullopt;
    std::vector<std::uint8_t> records(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                      data_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
    pos_ += length;
    return records;
}

std::optional<VehicleFacts> ReadVehicleFacts(int gen, const std::vector<std::uint8_t>& overview, EngineLog* log,
                                             const char* routine) {
    if (gen == 1) {
        // The registration field ends at 409 + 13 = 422, hence the size check.
        if (overview.size() < 422) return std::nullopt;
        return VehicleFacts{TrimField(overview.data() + 390, 17), TrimField(overview.data() + 409, 13)};
    }
    constexpr std::uint8_t kMemberStateCertificate = 4, kVuCertificate = 15, kVin = 10, kRegistrationNumber = 11,
                           kRegistrationIdentification = 36;
    const bool gen2 = gen == 2;
    // Arrays start at offset 2 and must come in this order; the two certificates are only
    // type-checked and skipped.
    RecordArrayReader arrays(overview, 2, log);
    std::optional<std::vector<std::uint8_t>> vin, registration;
    const char* failed = nullptr;
    if (!arrays.Next(kMemberStateCertificate)) failed = "MemberStateCertificate";
    else if (!arrays.Next(kVuCertificate)) failed = "VuCertificate";
    else if (!(vin = arrays.Next(kVin)) || vin->size() < 17) failed = "VehicleIdentificationNumber";
    else if (!(registration = arrays.Next(gen2 ? kRegistrationNumber : kRegistrationIdentification)) ||
             registration->size() < (gen2 ? 14u : 15u))
        failed = "VehicleRegistrationNumber";
    if (failed) {
        if (log) log->Log("%s(): error reading %s\r\n", routine, failed);
        return std::nullopt;
    }
    // Any generation other than 2 is read with type 36, whose registration text starts at offset 2
    // instead of 1; the minimum sizes 14 and 15 are that offset plus 13.
    return VehicleFacts{TrimField(vin->data(), 17), TrimField(registration->data() + (gen2 ? 1 : 2), 13)};
}

// Headers are a 2-byte id, a type byte and a 2-byte length. The first match wins, and a match that
// runs past the end gives nullopt. A skipped element that runs past the end ends the loop.
std::optional<std::vector<std::uint8_t>> CardElement(const std::vector<std::uint8_t>& card, std::size_t offset,
                                                     unsigned fid, unsigned type) {
    std::size_t pos = offset;
    while (pos + 5 <= card.size()) {
        const unsigned id = card[pos] << 8 | card[pos + 1];
        const unsigned kind = card[pos + 2];
        const std::size_t length = static_cast<std::size_t>(card[pos + 3] << 8 | card[pos + 4]);
        pos += 5;
        if (id == fid && kind == type) {
            if (pos + length > card.size()) return std::nullopt;
            return std::vector<std::uint8_t>(card.begin() + static_cast<std::ptrdiff_t>(pos),
                                             card.begin() + static_cast<std::ptrdiff_t>(pos + length));
        }
        pos += length;
    }
    return std::nullopt;
}

}  // namespace corvane::engine
