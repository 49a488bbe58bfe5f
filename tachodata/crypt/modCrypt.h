#pragma once
// Container keys, AES-192-CBC and the certificate and signature checks of
// first-generation tachograph data (RSA-1024, SHA-1), over OpenSSL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "values/Bytes.h"

namespace VYTachoData::modCrypt {

// Where the key texts and the test root key are set.
inline constexpr std::string_view kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph";
inline constexpr std::string_view kTestRootKeySetting = "TestRootKey";

inline constexpr std::size_t kKeyRecordSize = 144;    // holder reference 8, modulus 128, exponent 8
inline constexpr std::size_t kCertificateSize = 194;  // Sr 128, Cn' 58, authority reference 8
inline constexpr std::size_t kSignatureSize = 128;

// Key texts: 1 container key (24 chars), 2 container IV (16), 3 information
// record key (24), 4 information record IV (16). Read from the settings, with
// built-in defaults. Any other index raises 5.
std::string GetKey(int index);

// data is the ciphertext without its IV; the IV text is appended before
// decrypting. Raises a TachoError when the data does not decrypt.
Bytes AESDecrypt(ByteView data, std::string_view key, std::string_view iv);
// Returns the ciphertext followed by the 16 IV bytes; writers store it
// without those last 16 bytes.
Bytes AESEncrypt(ByteView data, std::string_view key, std::string_view iv);

// Root key records as 288 hexadecimal characters: 0 the European root key,
// 1 the test root key of the settings (nullopt when unset); others nullopt.
std::optional<std::string> GetKeyEC(int index);

// Never throw; any failure or malformed input yields false (or 0).
bool TestCertificateWithKey(std::string_view keyRecordHex, std::string_view certificateHex);
// -1 verifies with root key 0, 1 with root key 1, else 0.
std::int32_t TestCertificate(std::string_view certificateHex);
bool TestSignature(ByteView signedData, std::string_view signatureHex, std::string_view rootKeyRecordHex,
                   const std::vector<std::string>& certificatesHex);
bool CheckSignature(ByteView signedData, std::string_view signatureHex, std::string_view memberStateCertificateHex,
                    std::string_view equipmentCertificateHex);

// The same checks on bytes, for callers that hold bytes or explain results.

// Outcome of one certificate verification step.
struct CertificateCheck {
    bool header = false;   // the recovered block starts with 6A
    bool trailer = false;  // and ends with BC
    bool hash = false;     // SHA-1 of C' equals the recovered hash H'
    bool authority = false;  // the plain authority reference equals the signed one in C'
    Bytes content;         // C' (164 bytes), present once header and trailer match

    bool Verified() const { return header && trailer && hash && authority; }
    // Bytes 21..164 of C': the holder's key record (empty until recovered).
    ByteView HolderKeyRecord() const;
    // CHA of C' (tachograph application identifier 6, equipment type 1); empty until recovered.
    ByteView HolderAuthorisation() const;
    // EOV of C' (TimeReal); nullopt until recovered or when not used (FFFFFFFFh).
    std::optional<std::uint32_t> EndOfValidity() const;
};

// Who must hold the certificate that signs: a VU (equipment type 6), a card
// (types 1 to 5; the card's own type when known), or anyone.
struct SignatureExpectation {
    enum class Signer { Any, Vu, Card } signer = Signer::Any;
    std::uint8_t cardType = 0;  // typeOfTachographCardId; 0 when unknown
    // TimeReal of the download: certificates that ended before are noted.
    std::optional<std::uint32_t> signedAt;
};

// The step of a signature check that failed, in chain order.
enum class SignatureStep {
    None,                    // the signature verified
    MemberStateCertificate,  // no root key verifies the member-state certificate
    EquipmentCertificate,    // the member-state key does not verify the VU or card certificate
    Signature,               // the certificates verify, the data's signature does not
};
struct SignatureCheck {
    bool valid = false;
    SignatureStep failed = SignatureStep::MemberStateCertificate;
    // What failed, when a certificate's role was wrong ("VU certificate:
    // holder is a driver card, not a vehicle unit"); empty otherwise.
    std::string reason;
    // A certificate whose end of validity lay before signedAt.
    std::string note;
};

// CheckSignature on bytes, with the step that failed. The root key tried
// first is the one the member-state certificate names; certificates checked
// before in this process are not checked again.
SignatureCheck CheckSignatureSteps(ByteView signedData, ByteView signature, ByteView memberStateCertificate,
                                   ByteView equipmentCertificate, const SignatureExpectation& expected = {});
bool CheckSignature(ByteView signedData, ByteView signature, ByteView memberStateCertificate,
                    ByteView equipmentCertificate);
// nullopt when the key record or the certificate has the wrong length.
std::optional<CertificateCheck> CheckCertificate(ByteView keyRecord, ByteView certificate);
// Walks certificates from rootKeyRecord, then checks signature over signedData
// with the last holder's key (PKCS #1 v1.5, SHA-1).
bool VerifyChain(ByteView signedData, ByteView signature, ByteView rootKeyRecord, std::span<const Bytes> certificates);
// The European root key record (144 bytes).
ByteView EuropeanRootKey();
// The test root key record of the settings; nullopt when unset or malformed.
// Inside a RootKeySession the settings are read once for the session.
std::optional<Bytes> TestRootKey();

// From now on in this process TestRootKey gives keyRecord (144 bytes),
// whatever the settings say. For tools that take the key from the command
// line: call it before any decoding starts.
void UseTestRootKey(ByteView keyRecord);

// For its life on the current thread, TestRootKey reads the settings at most
// once: decoders open one per file, so a file's blocks share one reading
// while the next file sees changed settings. A session opened inside another
// shares the outer one's reading.
class RootKeySession {
public:
    RootKeySession();
    ~RootKeySession();
    RootKeySession(const RootKeySession&) = delete;
    RootKeySession& operator=(const RootKeySession&) = delete;

private:
    friend std::optional<Bytes> TestRootKey();
    std::optional<std::optional<Bytes>> testRoot_;  // empty until read
};

}  // namespace VYTachoData::modCrypt
