#pragma once
// EFs that are lists of fixed-width records: either all records in stored
// order, or a cyclic list (pointer to the newest record, then the records)
// read oldest first without its unused slots.
#include <cstddef>

#include "card/CardEF.h"
#include "card/RecordList.h"
#include "values/ByteCursor.h"
#include "values/Collection.h"

namespace VYTachoData {

template <class Record>
class CardRecordList : public CardEF, public Collection<Record> {
protected:
    // Adds every record of records in stored order, empty ones included.
    void AddInOrder(ByteView records) {
        ForEachRecord(records, Record::kWidth, [this](ByteView r) { this->Add(r); });
    }
};

// Layout of a cyclic list inside its EF.
struct CyclicLayout {
    std::size_t pointerOffset;  // where the 0-based index of the newest record is
    std::size_t pointerWidth;
    std::size_t recordsOffset;  // where the records start
    std::size_t emptyPrefix;    // a record whose first emptyPrefix bytes are zero is unused; 0: none
};

template <class Record, CyclicLayout Layout>
class CyclicCardRecordList : public CardRecordList<Record> {
protected:
    void Decode(ByteView raw) override {
        ByteCursor c(raw);
        c.Skip(Layout.pointerOffset);
        const auto newest = static_cast<std::size_t>(c.Int(Layout.pointerWidth));
        ForEachRecordOldestFirst(Mid(raw, Layout.recordsOffset, raw.size()), Record::kWidth, newest, [this](ByteView r) {
            if (Layout.emptyPrefix == 0 || !LeadingBytesZero(r, Layout.emptyPrefix)) this->Add(r);
        });
    }
};

}  // namespace VYTachoData
