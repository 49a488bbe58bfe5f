// Decoding of the manufacturer-specific blocks 11h to 14h.
#include "manufacturer/D1D2Status.h"
#include "manufacturer/HistogramRecord.h"
#include "manufacturer/TREP11.h"
#include "manufacturer/TREP12.h"
#include "values/CheckWidth.h"
#include "vu/BlockFields.h"

namespace VYTachoData {
namespace {

// Unsigned blocks: error flag and one 380 at the end.
template <class Decode>
void DecodeUnsigned(ByteView block, bool& error, Decode&& decode) {
    BlockFields f(block, error);
    decode(f);
    // Thrown only after decode returns, so every field is tried first and the caller's error flag
    // is already set when this throws.
    if (error) throw TachoError(kInvalidPropertyValue, "a field of the block failed its check");
}

}  // namespace

// A length other than 58 fails with 380 before any field is read.
void HistogramRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.Into(*card_, FullCardNumber::kWidth);
    c.ScalarInto(*insertion_, 4);
    c.ScalarInto(*withdrawal_, 4);
    // Sixteen 2-byte durations fill the last 32 bytes: an 18-byte card number, then 4 + 4, then
    // 32, gives 58.
    for (auto& duration : ranges_) duration = c.Int(2);
}

void VuD1D2StatusRecord::setValue(ByteView raw) {
    CheckWidth(raw, kWidth);
    ByteCursor c(raw);
    c.ScalarInto(*status_, 1);
    c.ScalarInto(*time_, 4);
}

void D1D2Status::setValue(ByteView block) {
    BlockFields f(block, error_);
    // A 2-byte count, then that many 5-byte records.
    f.Records(f.Count(2), VuD1D2StatusRecord::kWidth, *data_);
    Finish(f, block, 2);
}

// No width check here: only the card and the two times are read, and the durations after them are
// left unread.
void TREP11Block::setValue(ByteView raw) {
    ByteCursor c(raw);
    c.Into(*card_, VYTachoData::FullCardNumber::kWidth);
    c.ScalarInto(*insertion_, 4);
    c.ScalarInto(*withdrawal_, 4);
}

void TREP11::setValue(ByteView block) {
    // Kept before decoding, so Value returns the block even when decoding throws.
    raw_.assign(block.begin(), block.end());
    DecodeUnsigned(block, error_, [this](BlockFields& f) {
        // The cursor starts after the 2-byte header; skipping the 15 range bytes puts the count at
        // offset 17 of the block.
        f.Cursor().Skip(15);
        f.Records(f.Count(2), TREP11Block::kWidth, *data_);
    });
}

void TREP12::setValue(ByteView block) {
    raw_.assign(block.begin(), block.end());
    // 12h has a 1-byte count, where 11h and 14h have 2.
    DecodeUnsigned(block, error_,
                   [this](BlockFields& f) { f.Records(f.Count(1), TREP12Block::kWidth, *data_); });
}

}  // namespace VYTachoData
