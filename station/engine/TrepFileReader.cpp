#include "TrepFileReader.h"

#include <fstream>

namespace corvane::engine {

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data(limit);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(limit));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::string TrimField(const std::uint8_t* bytes, std::size_t count) {
    auto blank = [](std::uint8_t b) { return b == 0x00 || b == 0x20 || b == 0xFF; };
    std::size_t first = 0, last = count;
    while (first < last && blank(bytes[first])) ++first;
    while (last > first && blank(bytes[last - 1])) --last;
    return std::string(reinterpret_cast<const char*>(bytes + first), last - first);
}

std::uint32_t TimeRealAt(const std::vector<std::uint8_t>& data, std::size_t offset) {
    if (offset + 4 > data.size()) return 0;
    std::uint32_t value = static_cast<std::uint32_t>(data[offset]) << 24 | data[offset + 1] << 16 |
                          data[offset + 2] << 8 | data[offset + 3];
    return value == 0xFFFFFFFF ? 0 : value;
}

std::optional<std::vector<std::uint8_t>> RecordArrayReader::Next(std::uint8_t expectedType) {
    if (pos_ + 5 > data_.size()) return std::nullopt;
    const std::uint8_t* header = data_.data() + pos_;
    log_.HexDump(0, header, 5);
    if (header[0] != expectedType) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(header[1] << 8 | header[2]) * (header[3] << 8 | header[4]);
    pos_ += 5;
    if (pos_ + length > data_.size()) return std::nullopt;
    std::vector<std::uint8_t> records(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                      data_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
    pos_ += length;
    return records;
}

}  // namespace corvane::engine
