/*
 * Shared helpers for both test PKIs: they parse PEM private keys from memory and read or replace
 * whole files. A key that cannot be parsed comes back as a null pointer, while any file failure
 * throws std::runtime_error naming the path.
 */
#include "TestPkiFiles.h"

#include <openssl/pem.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crypt/OpenSslHandles.h"

namespace tachosynth::detail {

std::shared_ptr<EVP_PKEY> ReadPrivateKey(std::string_view pem) {
    namespace openssl = VYTachoData::openssl;
    // The memory BIO reads pem directly and is freed on return; the key is owned by the shared_ptr
    // with EVP_PKEY_free.
    std::unique_ptr<BIO, openssl::Deleter<BIO, BIO_free_all>> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return {bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free};
}

std::string ReadTextFile(const std::filesystem::path& file) {
    // Binary mode keeps the text byte for byte.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failure of any earlier write also shows in the flush result.
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

void WriteFile(const std::filesystem::path& file, VYTachoData::ByteView content) {
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

}  // namespace tachosynth::detail
