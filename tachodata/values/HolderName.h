#pragma once
// Card holder's surname and first names, each a Name of 36 bytes.
#include <memory>

#include "Bytes.h"
#include "Name.h"
#include "values/Make.h"

namespace VYTachoData {

class HolderName {
public:
    static constexpr std::size_t kWidth = 72;

    std::shared_ptr<Name> HolderSurename() const { return surname_; }
    std::shared_ptr<Name> HolderFirstNames() const { return firstNames_; }

    // Exactly 72 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);

private:
    std::shared_ptr<Name> surname_ = Make<Name>();
    std::shared_ptr<Name> firstNames_ = Make<Name>();
};

}  // namespace VYTachoData
