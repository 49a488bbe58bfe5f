#pragma once
// Scoped switch for the RSA signature and certificate checks of signed blocks
// (VU blocks and card EFs) on the current thread. Checks are on unless an
// object of this class turns them off; it restores the previous setting when
// it ends. Meant for measuring decoding alone: with checks off, Validation
// stays false and CertificateType / TestEquipment stay 0.
namespace VYTachoData {

class SignatureChecks {
public:
    explicit SignatureChecks(bool enabled) : previous_(enabled_) { enabled_ = enabled; }
    ~SignatureChecks() { enabled_ = previous_; }
    SignatureChecks(const SignatureChecks&) = delete;
    SignatureChecks& operator=(const SignatureChecks&) = delete;

    static bool Enabled() { return enabled_; }

private:
    static thread_local bool enabled_;
    bool previous_;
};

}  // namespace VYTachoData
