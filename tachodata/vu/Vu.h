#pragma once
// A vehicle-unit download: TREP blocks 01 to 05 and the manufacturer blocks
// 11h to 15h, each optionally preceded by its 4-byte big-endian length.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "manufacturer/D1D2Status.h"
#include "manufacturer/EngineSpeedHistogram.h"
#include "manufacturer/RawBlock.h"
#include "manufacturer/TREP11.h"
#include "manufacturer/TREP12.h"
#include "manufacturer/VehicleSpeedHistogram.h"
#include "values/Bytes.h"
#include "vu/Activities.h"
#include "vu/DetailedSpeed.h"
#include "vu/EventsAndFaults.h"
#include "vu/Overview.h"
#include "vu/TechnicalData.h"

namespace VYTachoData {

class Vu {
public:
    // Walks the blocks and decodes each. Error 380 of a block sets Error and
    // the walk goes on; after a complete walk with Error set, 380 is raised
    // once. 321 for a block that does not start with 76h, an unknown TREP
    // number or a block that needs the overview's certificates before any
    // overview; that and any other error end the walk. Objects decoded so
    // far stay readable; blocks of kinds the data does not contain are kept
    // from an earlier assignment, Activities grows.
    void setValue(ByteView data);

    std::shared_ptr<VYTachoData::Overview> Overview() const { return overview_; }
    std::shared_ptr<VYTachoData::Activities> Activities() const { return activities_; }
    std::shared_ptr<VYTachoData::EventsAndFaults> EventsAndFaults() const { return eventsAndFaults_; }
    std::shared_ptr<VYTachoData::DetailedSpeed> DetailedSpeed() const { return detailedSpeed_; }
    std::shared_ptr<VYTachoData::TechnicalData> TechnicalData() const { return technicalData_; }
    std::shared_ptr<VYTachoData::VehicleSpeedHistogram> VehicleSpeedHistogram() const { return vehicleSpeed_; }
    std::shared_ptr<VYTachoData::TREP12> TREP12() const { return trep12_; }
    std::shared_ptr<VYTachoData::EngineSpeedHistogram> EngineSpeedHistogram() const { return engineSpeed_; }
    std::shared_ptr<VYTachoData::D1D2Status> D1D2Status() const { return d1d2_; }
    std::shared_ptr<VYTachoData::TREP15> TREP15() const { return trep15_; }
    // Never filled; always null.
    std::shared_ptr<VYTachoData::TREP11> TREP11() const { return nullptr; }
    std::shared_ptr<VYTachoData::TREP13> TREP13() const { return nullptr; }
    std::shared_ptr<VYTachoData::TREP14> TREP14() const { return nullptr; }

    // True once any block reported 380.
    bool Error() const { return error_; }
    // TestEquipment of the last overview: -1 European root, 1 test root, 0 neither.
    std::int32_t CertificateType() const { return certificateType_; }
    // 0-based offset of the last block the walk met (its length prefix, when
    // it has one): where the walk stopped when setValue raised.
    std::size_t LastBlockOffset() const { return lastBlockOffset_; }

    // Length of the unprefixed block at the 0-based offset, header included,
    // from the counts inside it. A count beyond the end of the data reads 0
    // (the block then runs to the end of the data). 321 for a first byte
    // other than 76h or a TREP number without a known layout (FFh included).
    static std::int64_t GetTrepLength(ByteView data, std::size_t offset);

private:
    // One block of the walk, which has checked its 76h and TREP number.
    void Decode(ByteView block);
    void RequireOverview() const;
    template <class Block>
    void DecodeSigned(std::shared_ptr<Block>& slot, ByteView block);
    template <class Fn>
    void Trap(Fn&& decode);

    std::shared_ptr<VYTachoData::Overview> overview_;
    std::shared_ptr<VYTachoData::Activities> activities_;
    std::shared_ptr<VYTachoData::EventsAndFaults> eventsAndFaults_;
    std::shared_ptr<VYTachoData::DetailedSpeed> detailedSpeed_;
    std::shared_ptr<VYTachoData::TechnicalData> technicalData_;
    std::shared_ptr<VYTachoData::VehicleSpeedHistogram> vehicleSpeed_;
    std::shared_ptr<VYTachoData::TREP12> trep12_;
    std::shared_ptr<VYTachoData::EngineSpeedHistogram> engineSpeed_;
    std::shared_ptr<VYTachoData::D1D2Status> d1d2_;
    std::shared_ptr<VYTachoData::TREP15> trep15_;
    bool error_ = false;
    std::int32_t certificateType_ = 0;
    std::size_t lastBlockOffset_ = 0;
};

}  // namespace VYTachoData
