#include "VYInfo.h"

#include "values/modConvert.h"

namespace VYTachoData {
namespace {

// Up to n characters as UTF-8, as far as the record goes: a version 5
// record written by VYBridge ends after 4 flag bytes, which then make the serial.
std::string Characters(ByteCursor& c, std::size_t n) { return modConvert::BytesToText(c.Take(n)); }

}  // namespace

void VYInfo::ReadExtension(ByteCursor& c) {
    if (c.Remaining() > 0) serial_ = Characters(c, 8);
    if (Version() < 6) return;
    Optional([&] {
        const auto n = static_cast<std::size_t>(c.Int(1));
        if (n > 0) softwareSerial_ = Characters(c, n);
    });
}

}  // namespace VYTachoData
