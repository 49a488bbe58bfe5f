#pragma once
// Signed histogram block (TREP 11h, 13h): range limits, a 2-byte count of
// 58-byte records, signature over everything after the header.
#include <memory>

#include "manufacturer/HistogramRecord.h"
#include "vu/VuBlock.h"
#include "values/Make.h"

namespace VYTachoData {

template <class Range, class Data>
class HistogramBlock : public VuBlock {
public:
    // The whole block, header included.
    void setValue(ByteView block) {
        BlockFields f(block, error_);
        f.Read(*range_, Range::kWidth);
        f.Records(f.Count(2), HistogramRecord::kWidth, *data_);
        Finish(f, block, 2);
    }

protected:
    std::shared_ptr<Range> range_ = Make<Range>();
    std::shared_ptr<Data> data_ = Make<Data>();
};

}  // namespace VYTachoData
