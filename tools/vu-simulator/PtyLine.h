#pragma once
// The VU's end of a pseudo-terminal. The simulator keeps the other end open
// too, so the line's settings survive the downloading side's reopens and it
// can read back the baud rate that side has set. (A pseudo-terminal keeps no
// parity setting: the kernel forces 8 bits without parity.)
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vusim {

struct LineSettings {
    int baud = 0;
    bool parity = false;
    int BitsPerByte() const { return parity ? 11 : 10; }  // start, 8 data, parity, stop
};

class PtyLine {
public:
    PtyLine();  // throws std::system_error
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    const std::string& Path() const { return path_; }
    LineSettings Settings() const;

    // Bytes that arrived within timeout; empty when none.
    std::vector<std::uint8_t> Read(std::chrono::milliseconds timeout);
    // Writes at the line rate of the settings given.
    void WritePaced(const std::vector<std::uint8_t>& bytes, const LineSettings& settings);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

}  // namespace vusim
