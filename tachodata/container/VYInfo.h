#pragma once
// The information record as VYTachoData reads it: from version 5 the
// hardware serial (8 characters), from version 6 the software serial.
#include <string>

#include "container/VYInfoRecord.h"

namespace VYTachoData {

class VYInfo : public VYInfoRecord {
public:
    std::string Serial() const { return serial_; }
    std::string HardwareSerial() const { return serial_; }
    std::string SoftwareSerial() const { return softwareSerial_; }

private:
    void ReadExtension(ByteCursor& c) override;

    std::string serial_;
    std::string softwareSerial_;
};

}  // namespace VYTachoData
