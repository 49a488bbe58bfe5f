#pragma once
// Base of every block covered by a digital signature: the two certificates
// that verify it, its Signature, Validation and the per-field Error flag.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Bytes.h"
#include "Certificate.h"
#include "Signature.h"
#include "TachoError.h"
#include "crypt/modCrypt.h"
#include "values/Make.h"

namespace VYTachoData {

class SignedBlock {
public:
    virtual ~SignedBlock() = default;

    void setMemberStateCertificate(std::shared_ptr<Certificate> certificate) { memberState_ = std::move(certificate); }
    std::shared_ptr<VYTachoData::Signature> Signature() const { return signature_; }
    bool Validation() const { return validation_; }
    // Where the last check failed: a certificate of the chain or the block's
    // own signature. None while valid or not checked.
    modCrypt::SignatureStep FailedStep() const { return failedStep_; }
    // Which certificate held the wrong role, when that failed; empty otherwise.
    const std::string& FailureReason() const { return failureReason_; }
    // A certificate that had expired when the data was signed.
    const std::string& ValidityNote() const { return validityNote_; }
    // When the data was signed (a VU download's time), for the validity note.
    void setSignedAt(std::optional<std::uint32_t> signedAt) { signedAt_ = signedAt; }
    std::optional<std::uint32_t> SignedAt() const { return signedAt_; }
    bool Error() const { return error_; }

protected:
    // Verifies signedData against Signature with the two certificates held;
    // false when either is missing or anything fails. With SignatureChecks
    // off, Validation is left as it is.
    void Validate(ByteView signedData);
    // Who must hold the certificate that signs.
    virtual modCrypt::SignatureExpectation Expectation() const { return {}; }

    // Raises 380 once when any field failed.
    void RaiseIfError() const {
        if (error_) throw TachoError(kInvalidPropertyValue, "a field of the block failed its check");
    }

    std::shared_ptr<Certificate> memberState_;
    std::shared_ptr<Certificate> equipment_;
    std::shared_ptr<VYTachoData::Signature> signature_ = Make<VYTachoData::Signature>();
    bool validation_ = false;
    modCrypt::SignatureStep failedStep_ = modCrypt::SignatureStep::None;
    std::string failureReason_;
    std::string validityNote_;
    std::optional<std::uint32_t> signedAt_;
    bool error_ = false;
};

// Blocks of a vehicle-unit download.
class VuSignedBlock : public SignedBlock {
public:
    void setVUCertivicate(std::shared_ptr<Certificate> certificate) { equipment_ = std::move(certificate); }

protected:
    modCrypt::SignatureExpectation Expectation() const override {
        return {modCrypt::SignatureExpectation::Signer::Vu, 0, signedAt_};
    }
};

// Elementary files of a card.
class CardSignedBlock : public SignedBlock {
public:
    void setCardCertificate(std::shared_ptr<Certificate> certificate) { equipment_ = std::move(certificate); }
    // typeOfTachographCardId of the card: its certificate must be of that type.
    void setCardType(std::uint8_t type) { cardType_ = type; }

protected:
    modCrypt::SignatureExpectation Expectation() const override {
        return {modCrypt::SignatureExpectation::Signer::Card, cardType_, signedAt_};
    }

private:
    std::uint8_t cardType_ = 0;
};

}  // namespace VYTachoData
