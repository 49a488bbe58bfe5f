/*
 * Splits a control-type byte into four one-bit fields and joins their texts. Each accessor builds
 * a new field object through lookup::FieldOf, so changing a returned object leaves this byte as it
 * was.
 */
#include "lookup/ControlType.h"

#include "lookup/BitField.h"

namespace VYTachoData {

std::shared_ptr<CardDownloading> ControlType::CardDownloading() const {
    return lookup::FieldOf<::VYTachoData::CardDownloading>(Value(), 7, 1);
}

std::shared_ptr<VuDownloading> ControlType::VuDownloading() const {
    return lookup::FieldOf<::VYTachoData::VuDownloading>(Value(), 6, 1);
}

std::shared_ptr<Printing> ControlType::Printing() const {
    return lookup::FieldOf<::VYTachoData::Printing>(Value(), 5, 1);
}

std::shared_ptr<Display> ControlType::Display() const {
    return lookup::FieldOf<::VYTachoData::Display>(Value(), 4, 1);
}

std::string ControlType::ToString(std::string_view language) const {
    // For 0xA0 bits 7 and 5 are set, giving card downloaded, no VU download, printing and no
    // display; bits 0..3 are not shown.
    return CardDownloading()->ToString(language) + ", " + VuDownloading()->ToString(language) + ", " +
           Printing()->ToString(language) + ", " + Display()->ToString(language);
}

}  // namespace VYTachoData
