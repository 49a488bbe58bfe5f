/*
 * Runs the signature check of a signed block and records its outcome in the block's validation
 * fields.
 */
#include "SignedBlock.h"

#include "values/SignatureChecks.h"

namespace VYTachoData {

void SignedBlock::Validate(ByteView signedData) {
    // With checks off, the earlier outcome stays untouched.
    if (!SignatureChecks::Enabled()) return;
    using modCrypt::SignatureStep;
    modCrypt::SignatureCheck check;
    // A missing certificate is reported as the failed step without calling the crypto check.
    if (!memberState_)
        check.failed = SignatureStep::MemberStateCertificate;
    else if (!equipment_)
        check.failed = SignatureStep::EquipmentCertificate;
    else
        check = modCrypt::CheckSignatureSteps(signedData, signature_->Value(), memberState_->Value(),
                                              equipment_->Value(), Expectation());
    validation_ = check.valid;
    failedStep_ = check.failed;
    failureReason_ = std::move(check.reason);
    validityNote_ = std::move(check.note);
}

}  // namespace VYTachoData
