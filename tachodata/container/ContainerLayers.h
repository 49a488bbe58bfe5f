#pragma once
// The layers of a container, outermost first: encryption (may repeat), the
// information record, the payload. One reading serves Container and the
// converter.
#include <optional>

#include "values/Bytes.h"

namespace VYTachoData {

enum class PayloadKind {
    CardFile,   // a card file in the entry format
    VuDownload  // TREP blocks, with or without length prefixes
};

// info and payload point into inner: the object moves but does not copy.
struct ContainerLayers {
    ContainerLayers() = default;
    ContainerLayers(ContainerLayers&&) = default;
    ContainerLayers& operator=(ContainerLayers&&) = default;
    ContainerLayers(const ContainerLayers&) = delete;
    ContainerLayers& operator=(const ContainerLayers&) = delete;

    Bytes inner;                      // the content inside every encryption layer
    std::optional<ByteView> info;     // tag and encrypted information record, inside inner
    PayloadKind kind = PayloadKind::VuDownload;
    ByteView payload;                 // the card file or the VU download, inside inner
};

// True when c starts with an encryption or information layer.
bool StartsWithLayer(ByteView c);
// What a payload (the content inside the layers) holds.
PayloadKind PayloadKindOf(ByteView payload);

// Removes every encryption layer (container key), then splits off the
// information layer and finds the payload. Decryption errors reach the caller.
ContainerLayers ReadContainerLayers(ByteView container);

// Writer side: the information layer around an encrypted record, and the
// encryption layer around a whole container.
Bytes InformationLayer(ByteView encryptedRecord);
Bytes EncryptionLayer(ByteView container);

}  // namespace VYTachoData
