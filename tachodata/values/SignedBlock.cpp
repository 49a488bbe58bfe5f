#include "SignedBlock.h"

#include "crypt/modCrypt.h"
#include "values/SignatureChecks.h"

namespace VYTachoData {

void SignedBlock::Validate(ByteView signedData) {
    if (!SignatureChecks::Enabled()) return;
    validation_ = memberState_ && equipment_ &&
                  modCrypt::CheckSignature(signedData, ByteView(signature_->Value()), ByteView(memberState_->Value()),
                                           ByteView(equipment_->Value()));
}

}  // namespace VYTachoData
