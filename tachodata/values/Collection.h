#pragma once
// Ordered list of record objects, numbered from 1 in insertion order.
// Derived collections add their named count (NoOfVuFaults, ...) as Count().
#include <cstdint>
#include <memory>
#include <vector>

#include "Bytes.h"
#include "TachoError.h"
#include "values/Make.h"

namespace VYTachoData {

template <class T>
class Collection {
public:
    using value_type = std::shared_ptr<T>;
    using const_iterator = typename std::vector<std::shared_ptr<T>>::const_iterator;

    virtual ~Collection() = default;

    // Creates one record, decodes raw into it and appends it. A record that
    // fails to decode is not appended and its error reaches the caller.
    std::shared_ptr<T> Add(ByteView raw) {
        auto item = Make<T>();
        Prepare(*item);
        item->setValue(raw);
        items_.push_back(item);
        return item;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // 1-based position; anything else raises 9.
    std::shared_ptr<T> Item(std::int32_t key) const {
        if (key < 1 || key > Count()) throw TachoError(kSubscriptOutOfRange);
        return items_[static_cast<std::size_t>(key - 1)];
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

protected:
    // Hook for collections that hand state (certificates) to each new record.
    virtual void Prepare(T&) {}
    void Append(std::shared_ptr<T> item) { items_.push_back(std::move(item)); }

private:
    std::vector<std::shared_ptr<T>> items_;
};

}  // namespace VYTachoData
