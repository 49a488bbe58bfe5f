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

}  // namespace VYTachoData::modCrypt
