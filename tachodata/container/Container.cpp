/*
 * Splits a container into its layers, then decodes the information record if there is one. The
 * payload goes to the card decoder, the second-generation VU decoder or the first-generation VU
 * decoder, and the certificate type is taken from the decoder that was used.
 */
#include "Container.h"

#include "container/ContainerLayers.h"
#include "values/Make.h"
#include "vu2/BlockFraming.h"
#include "vu2/VuValidation.h"

namespace VYTachoData {

void Container::setFile(ByteView file) {
    const ContainerLayers layers = ReadContainerLayers(file);
    if (layers.info) {
        info_ = Make<VYTachoData::VYInfo>();
        info_->setValue(*layers.info);
    }
    if (layers.kind == PayloadKind::CardFile) {
        card_ = Make<VYTachoData::Card>();
        card_->setValue(layers.payload);
        certificateType_ = card_->CertificateType();
    } else if (Gen2::IsGen2Blocks(layers.payload)) {
        vu2_ = std::make_shared<const Gen2::VuDownload>(
            Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(layers.payload))));
        // As for the first generation: -1 European root, 1 test root, 0 none.
        const Gen2Root root = Gen2::Validate(*vu2_).front().result.root;
        certificateType_ = root == Gen2Root::European ? -1 : root == Gen2Root::Test ? 1 : 0;
    } else {
        vu_ = Make<VYTachoData::Vu>();
        vu_->setValue(layers.payload);
        certificateType_ = vu_->CertificateType();
    }
}

}  // namespace VYTachoData
