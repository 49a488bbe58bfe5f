/*
 * Each thread starts with checks on until a SignatureChecks object switches them.
 */
#include "values/SignatureChecks.h"

namespace VYTachoData {

thread_local bool SignatureChecks::enabled_ = true;

}  // namespace VYTachoData
