#pragma once
// Base of the classes that decode one elementary file of a card. The raw EF
// data is kept from setValue until the signature arrives, then checked and
// released.
#include <memory>

#include "values/Bytes.h"
#include "values/SignedBlock.h"

namespace VYTachoData {

class CardEF : public CardSignedBlock {
public:
    void setValue(ByteView raw);
    // Attaches the signature and computes Validation over the kept EF data.
    void setSignature(std::shared_ptr<VYTachoData::Signature> signature);

protected:
    virtual void Decode(ByteView raw) = 0;

private:
    Bytes raw_;
};

}  // namespace VYTachoData
