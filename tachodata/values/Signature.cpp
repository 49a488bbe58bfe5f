/*
 * Shows a stored signature as upper-case hexadecimal, two digits per byte.
 */
#include "Signature.h"

#include "modConvert.h"

namespace VYTachoData {

std::string Signature::ToString() const { return modConvert::StringToHex(value_); }

}  // namespace VYTachoData
