/*
 * Keeps each EF's raw bytes from setValue until setSignature validates them, so setValue must come
 * first.
 */
#include "CardEF.h"

#include "values/Make.h"

namespace VYTachoData {

void CardEF::setValue(ByteView raw) {
    raw_.assign(raw.begin(), raw.end());
    Decode(raw);
}

void CardEF::setSignature(std::shared_ptr<VYTachoData::Signature> signature) {
    signature_ = signature ? std::move(signature) : Make<VYTachoData::Signature>();
    Validate(raw_);
    Bytes().swap(raw_);
}

}  // namespace VYTachoData
