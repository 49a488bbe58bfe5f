#pragma once
// Collection of speed blocks that tracks the earliest and latest block date
// (signed comparison) and the highest speed of the blocks added.
// Block provides Date() and MaxSpeed().
#include <cstdint>
#include <limits>
#include <memory>

#include "values/Collection.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

template <class Block>
class SpeedBlockData : public Collection<Block> {
public:
    SpeedBlockData() { min_->setValue(std::numeric_limits<std::int32_t>::max()); }

    std::shared_ptr<Block> Add(ByteView raw) {
        auto block = Collection<Block>::Add(raw);
        const std::int32_t date = block->Date();
        if (date < min_->Value()) min_->setValue(date);
        if (date > max_->Value()) max_->setValue(date);
        if (block->MaxSpeed() > maxSpeed_) maxSpeed_ = block->MaxSpeed();
        return block;
    }

    std::shared_ptr<TimeReal> MinDate() const { return min_; }
    std::shared_ptr<TimeReal> MaxDate() const { return max_; }
    std::int32_t MaxSpeed() const { return maxSpeed_; }

private:
    std::shared_ptr<TimeReal> min_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> max_ = Make<TimeReal>();
    std::int32_t maxSpeed_ = 0;
};

}  // namespace VYTachoData
