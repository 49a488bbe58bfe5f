#include "Container.h"

#include "container/ContainerLayers.h"
#include "values/Make.h"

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
    } else {
        vu_ = Make<VYTachoData::Vu>();
        vu_->setValue(layers.payload);
        certificateType_ = vu_->CertificateType();
    }
}

}  // namespace VYTachoData
