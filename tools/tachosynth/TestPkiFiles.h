#pragma once
// Key and file handling shared by the RSA and the ECC test PKI.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/types.h>

#include "values/Bytes.h"

namespace tachosynth::detail {

// The private key of a PEM text; null when it holds none.
std::shared_ptr<EVP_PKEY> ReadPrivateKey(std::string_view pem);

// The whole content of file; throws std::runtime_error naming the file.
std::string ReadTextFile(const std::filesystem::path& file);

// Replaces file with content; throws std::runtime_error naming the file.
void WriteFile(const std::filesystem::path& file, std::string_view content);
void WriteFile(const std::filesystem::path& file, VYTachoData::ByteView content);

}  // namespace tachosynth::detail
