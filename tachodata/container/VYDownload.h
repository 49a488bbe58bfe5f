#pragma once
// Who downloaded, where and when: 112 bytes of the information record.
#include <cstddef>
#include <memory>

#include "values/Bytes.h"
#include "values/HolderName.h"
#include "values/Name.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VYDownload {
public:
    static constexpr std::size_t kWidth = 112;

    std::shared_ptr<HolderName> Who() const { return who_; }
    std::shared_ptr<Address> Where() const { return where_; }
    std::shared_ptr<TimeReal> When() const { return when_; }

    // Exactly 112 bytes, else 380 and nothing changes.
    void setValue(ByteView raw);

private:
    std::shared_ptr<HolderName> who_ = Make<HolderName>();
    std::shared_ptr<Address> where_ = Make<Address>();
    std::shared_ptr<TimeReal> when_ = Make<TimeReal>();
};

}  // namespace VYTachoData
