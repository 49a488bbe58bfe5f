#include "SignedBlock.h"

#include "crypt/modCrypt.h"

namespace VYTachoData {

void SignedBlock::Validate(ByteView signedData) {
    validation_ = memberState_ && equipment_ &&
                  modCrypt::CheckSignature(signedData, ByteView(signature_->Value()), ByteView(memberState_->Value()),
                                           ByteView(equipment_->Value()));
}

}  // namespace VYTachoData
