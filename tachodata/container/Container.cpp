#include "Container.h"

#include "container/ContainerLayers.h"

namespace VYTachoData {

void Container::setFile(ByteView file) {
    const ContainerLayers layers = ReadContainerLayers(file);
    if (layers.info) {
        info_ = std::make_shared<VYTachoData::VYInfo>();
        info_->setValue(*layers.info);
    }
    if (layers.kind == PayloadKind::CardFile) {
        card_ = std::make_shared<VYTachoData::Card>();
        card_->setValue(layers.payload);
        certificateType_ = card_->CertificateType();
    } else {
        vu_ = std::make_shared<VYTachoData::Vu>();
        vu_->setValue(layers.payload);
        certificateType_ = vu_->CertificateType();
    }
}

}  // namespace VYTachoData
