#include "SignedBlock.h"

#include "crypt/modCrypt.h"
#include "modConvert.h"

namespace VYTachoData {

void SignedBlock::Validate(ByteView signedData) {
    validation_ = memberState_ && equipment_ &&
                  modCrypt::CheckSignature(signedData, modConvert::StringToHex(signature_->Value()),
                                           modConvert::StringToHex(memberState_->Value()),
                                           modConvert::StringToHex(equipment_->Value()));
}

}  // namespace VYTachoData
