/*
 * Peels a container's layers. Each encryption layer is AES-decrypted with the container keys until
 * none is left. An optional information layer is then split off, and what remains is classed as a
 * card file or a VU download by its leading bytes. The writer functions build the same framing
 * from the inside out. The views in the result point into the decrypted bytes the result itself
 * holds, which is why it can be moved but not copied.
 */
#include "ContainerLayers.h"

#include <algorithm>
#include <array>

#include "container/VYCrypt.h"
#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

bool StartsWith(ByteView data, std::initializer_list<std::uint8_t> prefix) {
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

constexpr std::uint8_t kEncryptionTag = 0x00;
constexpr std::uint8_t kInformationTag = 0xFF;

// 00 00 at 0 and the tag at 4: a layer with a 4-byte length in front.
bool IsLayer(ByteView c, std::uint8_t tag) {
    // At least the 4 length bytes and the two tag bytes must be present before any of them is
    // compared.
    return c.size() >= 6 && c[0] == 0 && c[1] == 0 && c[4] == 0x76 && c[5] == tag;
}


std::size_t Length(ByteView c) { return static_cast<std::uint32_t>(modConvert::StringToLong(c.first(4))); }

bool IsCardFile(ByteView c) {
    return StartsWith(c, {0x00, 0x02, 0x00, 0x00}) || StartsWith(c, {0x05, 0x01, 0x00, 0x00}) ||
           StartsWith(c, {0xC1, 0x00, 0x00, 0x00}) || StartsWith(c, {0x05, 0x01, 0x02, 0x00});  // or the second generation's
}

bool IsCardThroughVu(ByteView c) { return StartsWith(c, {0x76, 0x06}); }

}  // namespace

bool StartsWithLayer(ByteView c) { return IsLayer(c, kEncryptionTag) || IsLayer(c, kInformationTag); }

PayloadKind PayloadKindOf(ByteView payload) {
    return IsCardFile(payload) || IsCardThroughVu(payload) ? PayloadKind::CardFile : PayloadKind::VuDownload;
}

ContainerLayers ReadContainerLayers(ByteView container) {
    ContainerLayers layers;
    layers.inner.assign(container.begin(), container.end());
    // Each round at least removes the 8 header bytes, so the loop ends.
    while (IsLayer(layers.inner, kEncryptionTag)) {
        VYCrypt header;
        // The header is read only for its version. The cipher text runs from byte 8 to the end of
        // inner and is not limited by the layer length.
        header.setValue(Mid(layers.inner, 4, Length(layers.inner)));
        layers.inner = modCrypt::AESDecrypt(Mid(layers.inner, 8, layers.inner.size()), modCrypt::GetKey(1),
                                            modCrypt::GetKey(2));
    }
    ByteView c = layers.inner;
    if (IsLayer(c, kInformationTag)) {
        const std::size_t length = Length(c);
        layers.info = Mid(c, 4, length);
        // The payload starts after the 4 length bytes and the length bytes they count.
        c = Mid(c, 4 + length, c.size());
    }
    layers.kind = PayloadKindOf(c);
    // Card data downloaded through a VU comes behind the header 76 06.
    layers.payload = IsCardThroughVu(c) ? c.subspan(2) : c;
    return layers;
}

Bytes InformationLayer(ByteView encryptedRecord) {
    // The length counts the two tag bytes as well as the record, so a 100-byte record gets length
    // 102.
    Bytes layer = modConvert::LongToString(static_cast<std::int32_t>(encryptedRecord.size() + 2));
    layer.insert(layer.end(), {0x76, kInformationTag});
    layer.insert(layer.end(), encryptedRecord.begin(), encryptedRecord.end());
    return layer;
}

Bytes EncryptionLayer(ByteView container) {
    Bytes cipher = modCrypt::AESEncrypt(container, modCrypt::GetKey(1), modCrypt::GetKey(2));
    cipher.resize(cipher.size() - 16);  // the IV the cipher appends is not stored
    // Length 4 covers the tag 76 00 and the version 00 01, the two fields VYCrypt reads.
    Bytes layer{0x00, 0x00, 0x00, 0x04, 0x76, kEncryptionTag, 0x00, 0x01};
    layer.insert(layer.end(), cipher.begin(), cipher.end());
    return layer;
}

}  // namespace VYTachoData
