/*
 * Decodes the specific conditions EF into a record list. A raw length other than 10 or 280 bytes
 * raises kInvalidPropertyValue before any record is added; otherwise AddInOrder takes every
 * record.
 */
#pragma once
// EF Specific_Conditions: 2 or 56 records of 5 bytes in stored order.
#include "card/CardRecordList.h"
#include "values/TachoError.h"
#include "vu/SpecificConditionRecord.h"

namespace VYTachoData {

class SpecificConditions : public CardRecordList<SpecificConditionRecord> {
public:
    std::int32_t NoOfSpecificConditions() const { return Count(); }

private:
    void Decode(ByteView raw) override {
        if (raw.size() != 10 && raw.size() != 280)
            throw TachoError(kInvalidPropertyValue, "specific conditions of " + std::to_string(raw.size()) + " bytes");
        AddInOrder(raw);
    }
};

}  // namespace VYTachoData
