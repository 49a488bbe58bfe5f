/*
 * Writes a first-generation VU download as the "Vu" object of the tree, and lists its signed
 * blocks for the validation summary. DumpVu walks the blocks in a fixed order and writes null for
 * each one that is absent. Each private writer puts one block's members in a fixed order, and the
 * signed blocks end with PutSigned. VuValidations walks the same signed blocks, giving one
 * BlockValidation per present block and per activity day. SummaryOf combines those lines with
 * CertificateTypeName, which also names the type that DumpVu writes.
 */
#include "DumpVu.h"

#include "DumpRecords.h"

namespace tachodump {

using namespace VYTachoData;

namespace {

// Nested records become named objects between Begin and End, and record lists become unnamed items
// through PutList. Every sub-object read here is dereferenced directly, so each must be present.
void PutOverview(DumpContext& c, const Overview& o) {
    Put(c, "MemberStateCertificate", o.MemberStateCertificate());
    Put(c, "VUCertivicate", o.VUCertivicate());
    Put(c, "VehicleIdentificationNumber", o.VehicleIdentificationNumber());
    Put(c, "VehicleRegistrationIdentification", o.VehicleRegistrationIdentification());
    Put(c, "CurrentDateTime", o.CurrentDateTime());
    c.out.Begin("VuDownloadablePeriod");
    Put(c, "MinDownloadableTime", o.VuDownloadablePeriod()->MinDownloadableTime());
    Put(c, "MaxDownloadableTime", o.VuDownloadablePeriod()->MaxDownloadableTime());
    c.out.End();
    const auto& slots = *o.CardSlotsStatus();
    c.out.Begin("CardSlotsStatus");
    // Slot 0 is written as Driver and slot 1 as CoDriver, each with its status code and the slot's
    // text in the chosen language.
    c.out.Code("Driver", slots.CardSlotStatus(0), slots.ToString(0, c.language));
    c.out.Code("CoDriver", slots.CardSlotStatus(1), slots.ToString(1, c.language));
    c.out.End();
    const auto& download = *o.VuDownloadActivityData();
    c.out.Begin("VuDownloadActivityData");
    Put(c, "DownloadingTime", download.DownloadingTime());
    Put(c, "FullCardNumber", download.FullCardNumber());
    Put(c, "CompanyOrWorkshopName", download.CompanyOrWorkshopName());
    c.out.End();
    // Each company lock gives one item: lock-in and lock-out times, company name and address, and
    // card number.
    PutList(c, "VuCompanyLocksData", *o.VuCompanyLocksData(), [&](const VuCompanyLocksRecord& r) {
        Put(c, "LockInTime", r.LockInTime());
        Put(c, "LockOutTime", r.LockOutTime());
        Put(c, "CompanyName", r.CompanyName());
        Put(c, "CompanyAddress", r.CompanyAddress());
        Put(c, "CompanyCardNumber", r.CompanyCardNumber());
    });
    // Each control gives one item: its type, time, control card and the period that was
    // downloaded.
    PutList(c, "VuControlActivityData", *o.VuControlActivityData(), [&](const VuControlActivityRecord& r) {
        Put(c, "ControlType", r.ControlType());
        Put(c, "ControlTime", r.ControlTime());
        Put(c, "ControlCardNumber", r.ControlCardNumber());
        Put(c, "DownloadPeriodBeginTime", r.DownloadPeriodBeginTime());
        Put(c, "DownloadPeriodEndTime", r.DownloadPeriodEndTime());
    });
    // TestEquipment is written as a plain number, without a lookup text.
    c.out.Number("TestEquipment", o.TestEquipment());
    // The overview uses the default withError, so its Error flag is written.
    PutSigned(c, o);
}

void PutActivity(DumpContext& c, const Activity& a) {
    Put(c, "TimeReal", a.TimeReal());
    // Odometers go through PutOdometer, so a not-available reading becomes null and a disallowed
    // one an invalid field, as everywhere else.
    PutOdometer(c, "OdometerValueMidnight", a.OdometerValueMidnight());
    PutList(c, "VuCardIWData", *a.VuCardIWData(), [&](const VuCardIWRecord& r) {
        Put(c, "CardHolderName", r.CardHolderName());
        Put(c, "FullCardNumber", r.FullCardNumber());
        Put(c, "CardExpiryDate", r.CardExpiryDate());
        Put(c, "CardInsertionTime", r.CardInsertionTime());
        PutOdometer(c, "VehicleOdometerValueAtInsertion", r.VehicleOdometerValueAtInsertion());
        c.out.Number("CardSlotNumber", r.CardSlotNumber());
        Put(c, "CardWithdrawalTime", r.CardWithdrawalTime());
        PutOdometer(c, "VehicleOdometerValueAtWithdrawal", r.VehicleOdometerValueAtWithdrawal());
        // The previous vehicle is a nested object with its own registration and withdrawal time.
        c.out.Begin("PreviousVehicleInfo");
        Put(c, "VehicleRegistrationIdentification", r.PreviousVehicleInfo()->VehicleRegistrationIdentification());
        Put(c, "CardWithdrawalTime", r.PreviousVehicleInfo()->CardWithdrawalTime());
        c.out.End();
        c.out.Number("ManualInputFlag", r.ManualInputFlag());
    });
    // Activity changes use the writer that card days share, including the checked TimeOfChange.
    PutList(c, "VuActivityDailyData", *a.VuActivityDailyData(), [&](const ActivityChangeInfo& r) { PutActivityChange(c, r); });
    PutList(c, "VuPlaceDailyWorkPeriodData", *a.VuPlaceDailyWorkPeriodData(),
            [&](const VuPlaceDailyWorkPeriodRecord& r) {
                Put(c, "FullCardNumber", r.FullCardNumber());
                c.out.Begin("PlaceRecord");
                // Each place record is wrapped in its own PlaceRecord object, next to the card
                // number of the day.
                PutPlace(c, *r.PlaceRecord());
                c.out.End();
            });
    PutList(c, "VuSpecificConditionData", *a.VuSpecificConditionData(), [&](const SpecificConditionRecord& r) { PutSpecificCondition(c, r); });
    // Activity days are written without Error, unlike the other signed blocks.
    PutSigned(c, a, false);
}

// Shared by fault and event records, which both carry the card numbers in the driver and co-driver
// slots at the beginning and at the end.
template <class Record>
void PutEventFault(DumpContext& c, const Record& r) {
    Put(c, "CardNumberDriverSlotBegin", r.CardNumberDriverSlotBegin());
    Put(c, "CardNumberCodriverSlotBegin", r.CardNumberCodriverSlotBegin());
    Put(c, "CardNumberDriverSlotEnd", r.CardNumberDriverSlotEnd());
    Put(c, "CardNumberCodriverSlotEnd", r.CardNumberCodriverSlotEnd());
}

void PutEventsAndFaults(DumpContext& c, const EventsAndFaults& e) {
    PutList(c, "VuFaultData", *e.VuFaultData(), [&](const VuFaultRecord& r) {
        Put(c, "FaultType", r.FaultType());
        Put(c, "FaultRecordPurpose", r.FaultRecordPurpose());
        Put(c, "FaultBeginTime", r.FaultBeginTime());
        Put(c, "FaultEndTime", r.FaultEndTime());
        PutEventFault(c, r);
    });
    PutList(c, "VuEventData", *e.VuEventData(), [&](const VuEventRecord& r) {
        Put(c, "EventType", r.EventType());
        Put(c, "EventRecordPurpose", r.EventRecordPurpose());
        Put(c, "EventBeginTime", r.EventBeginTime());
        Put(c, "EventEndTime", r.EventEndTime());
        PutEventFault(c, r);
        Put(c, "SimilarEventsNumber", r.SimilarEventsNumber());
    });
    // The overspeeding control data is a single object, not a list.
    const auto& control = *e.VuOverSpeedingControlData();
    c.out.Begin("VuOverSpeedingControlData");
    Put(c, "LastOverspeedControlTime", control.LastOverspeedControlTime());
    Put(c, "FirstOverspeedSince", control.FirstOverspeedSince());
    Put(c, "NumberOfOverspeedSince", control.NumberOfOverspeedSince());
    c.out.End();
    // Overspeeding events list only the driver-slot card at the beginning, unlike other events.
    PutList(c, "VuOverSpeedingEventData", *e.VuOverSpeedingEventData(), [&](const VuOverSpeedingEventRecord& r) {
        Put(c, "EventType", r.EventType());
        Put(c, "EventRecordPurpose", r.EventRecordPurpose());
        Put(c, "EventBeginTime", r.EventBeginTime());
        Put(c, "EventEndTime", r.EventEndTime());
        Put(c, "MaxSpeedValue", r.MaxSpeedValue());
        Put(c, "AverageSpeedValue", r.AverageSpeedValue());
        Put(c, "CardNumberDriverSlotBegin", r.CardNumberDriverSlotBegin());
        Put(c, "SimilarEventsNumber", r.SimilarEventsNumber());
    });
    PutList(c, "VuTimeAdjustmentData", *e.VuTimeAdjustmentData(), [&](const VuTimeAdjustmentRecord& r) {
        Put(c, "OldTimeValue", r.OldTimeValue());
        Put(c, "NewTimeValue", r.NewTimeValue());
        Put(c, "WorkshopName", r.WorkshopName());
        Put(c, "WorkshopAddress", r.WorkshopAddress());
        Put(c, "WorkshopCardNumber", r.WorkshopCardNumber());
    });
    PutSigned(c, e);
}

// Detailed speed and TREP12 data share the minimum and maximum date and the maximum speed.
template <class Data>
void PutSpeedRange(DumpContext& c, const Data& data) {
    Put(c, "MinDate", data.MinDate());
    Put(c, "MaxDate", data.MaxDate());
    c.out.Number("MaxSpeed", data.MaxSpeed());
}

// Each value becomes an unnamed number in a list, taken by value.
template <class Array>
void PutNumbers(DumpContext& c, std::string_view name, const Array& values) {
    c.out.BeginList(name);
    for (auto v : values) c.out.Number({}, v);
    c.out.EndList();
}

void PutDetailedSpeed(DumpContext& c, const DetailedSpeed& d) {
    // data is used both for the range and as the list of blocks, since iterating it yields the
    // speed blocks.
    const auto data = d.VuDetailedSpeedData();
    c.out.Begin("VuDetailedSpeedData");
    PutSpeedRange(c, *data);
    PutList(c, "Blocks", *data, [&](const VuDetailedSpeedBlock& b) {
        Put(c, "SpeedBlockBeginDate", b.SpeedBlockBeginDate());
        PutNumbers(c, "SpeedsPerSecond", b.SpeedsPerSecond());
        c.out.Number("MaxSpeed", b.MaxSpeed());
    });
    c.out.End();
    PutSigned(c, d);
}

void PutTechnicalData(DumpContext& c, const TechnicalData& t) {
    const auto& id = *t.VuIdentification();
    c.out.Begin("VuIdentification");
    Put(c, "VuManufacturerName", id.VuManufacturerName());
    Put(c, "VuManufacturerAddress", id.VuManufacturerAddress());
    Put(c, "VuPartNumber", id.VuPartNumber());
    Put(c, "VuSerialNumber", id.VuSerialNumber());
    c.out.Begin("VuSoftwareIdentification");
    Put(c, "VuSoftwareVersion", id.VuSoftwareIdentification()->VuSoftwareVersion());
    Put(c, "VuSoftInstallationDate", id.VuSoftwareIdentification()->VuSoftInstallationDate());
    c.out.End();
    Put(c, "VuManufacturingDate", id.VuManufacturingDate());
    Put(c, "VuApprovalNumber", id.VuApprovalNumber());
    c.out.End();
    const auto& sensor = *t.SensorPaired();
    c.out.Begin("SensorPaired");
    Put(c, "SensorSerialNumber", sensor.SensorSerialNumber());
    Put(c, "SensorApprovalNumber", sensor.SensorApprovalNumber());
    Put(c, "SensorPairingDateFirst", sensor.SensorPairingDateFirst());
    c.out.End();
    PutList(c, "VuCalibrationData", *t.VuCalibrationData(), [&](const VuCalibrationRecord& r) {
        Put(c, "CalibrationPurpose", r.CalibrationPurpose());
        Put(c, "WorkshopName", r.WorkshopName());
        Put(c, "WorkshopAddress", r.WorkshopAddress());
        Put(c, "WorkshopCardNumber", r.WorkshopCardNumber());
        Put(c, "WorkshopCardExpiryDate", r.WorkshopCardExpiryDate());
        PutCalibration(c, r);
    });
    PutSigned(c, t);
}

// The vehicle speed and engine speed histograms share this record layout.
template <class Data>
void PutHistogramRecords(DumpContext& c, std::string_view name, const std::shared_ptr<Data>& data) {
    PutList(c, name, *data, [&](const HistogramRecord& r) {
        Put(c, "DriverCardNumber", r.DriverCardNumber());
        Put(c, "CardInsertionTime", r.CardInsertionTime());
        Put(c, "CardWithdrawalTime", r.CardWithdrawalTime());
        PutNumbers(c, "TimeVehilceSpeedRanges", r.TimeVehilceSpeedRanges());
    });
}

void PutD1D2(DumpContext& c, const D1D2Status& d) {
    PutList(c, "VuD1D2StatusData", *d.VuD1D2StatusData(), [&](const VuD1D2StatusRecord& r) {
        Put(c, "Status", r.Status());
        Put(c, "DateTimeOfStateChange", r.DateTimeOfStateChange());
    });
    PutSigned(c, d);
}

// TREP12 is written like detailed speed, but it ends with its Error flag only, with no signature.
void PutTrep12(DumpContext& c, const TREP12& t) {
    const auto data = t.TREP12Data();
    c.out.Begin("TREP12Data");
    PutSpeedRange(c, *data);
    PutList(c, "Blocks", *data, [&](const TREP12Block& b) {
        Put(c, "SpeedBlockMiddleDate", b.SpeedBlockMiddleDate());
        PutNumbers(c, "SpeedsPerQuarterOfSecond", b.SpeedsPerQuarterOfSecond());
        c.out.Number("MaxSpeed", b.MaxSpeed());
    });
    c.out.End();
    c.out.Boolean("Error", t.Error());
}

// A block: its contents under its name, or null when the download had none.
template <class Block, class Each>
void PutBlock(DumpContext& c, std::string_view name, const std::shared_ptr<Block>& block, Each&& each) {
    // An absent block is written as null, so its key still appears in the output.
    if (!block) return c.out.Null(name);
    c.out.Begin(name);
    each(*block);
    c.out.End();
}

}  // namespace

void DumpVu(DumpContext& c, const Vu& vu) {
    c.out.Begin("Vu");
    PutBlock(c, "Overview", vu.Overview(), [&](const Overview& o) { PutOverview(c, o); });
    // Activities is the list of days. When the list is absent it is null, like an absent block.
    if (vu.Activities())
        PutList(c, "Activities", *vu.Activities(), [&](const Activity& a) { PutActivity(c, a); });
    else
        c.out.Null("Activities");
    PutBlock(c, "EventsAndFaults", vu.EventsAndFaults(), [&](const EventsAndFaults& e) { PutEventsAndFaults(c, e); });
    PutBlock(c, "DetailedSpeed", vu.DetailedSpeed(), [&](const DetailedSpeed& d) { PutDetailedSpeed(c, d); });
    PutBlock(c, "TechnicalData", vu.TechnicalData(), [&](const TechnicalData& t) { PutTechnicalData(c, t); });
    PutBlock(c, "VehicleSpeedHistogram", vu.VehicleSpeedHistogram(), [&](const VehicleSpeedHistogram& h) {
        PutNumbers(c, "RangeVehicleSpeedValues", h.VuRangeVehicleSpeedData()->RangeVehicleSpeedValues());
        PutHistogramRecords(c, "VuVehicleSpeedHistogramData", h.VuVehicleSpeedHistogramData());
        PutSigned(c, h);
    });
    PutBlock(c, "TREP12", vu.TREP12(), [&](const TREP12& t) { PutTrep12(c, t); });
    PutBlock(c, "EngineSpeedHistogram", vu.EngineSpeedHistogram(), [&](const EngineSpeedHistogram& h) {
        PutNumbers(c, "RangeEngineSpeedValues", h.VuRangeEngineSpeedData()->RangeEngineSpeedValues());
        PutHistogramRecords(c, "VuEngineSpeedHistogramData", h.VuEngineSpeedHistogramData());
        PutSigned(c, h);
    });
    PutBlock(c, "D1D2Status", vu.D1D2Status(), [&](const D1D2Status& d) { PutD1D2(c, d); });
    PutBlock(c, "TREP15", vu.TREP15(), [&](const TREP15& t) {
        // TREP15 is shown only as its raw value in hex.
        c.out.Text("Value", modConvert::StringToHex(t.Value()));
    });
    // Error and CertificateType close the object, after all blocks.
    c.out.Boolean("Error", vu.Error());
    // The type is written as its code with the name from CertificateTypeName.
    c.out.Code("CertificateType", vu.CertificateType(), CertificateTypeName(vu.CertificateType()));
    c.out.End();
}

// Only blocks that are present give a line. Each line is passed true as its third value and an
// empty certificate, so PutSummary falls back to the summary's certificate type.
std::vector<BlockValidation> VuValidations(const Vu& vu) {
    std::vector<BlockValidation> lines;
    auto add = [&lines](std::string name, const auto& block) {
        if (block)
            lines.push_back({std::move(name), block->Validation(), true, block->FailedStep(), {}, block->FailureReason(),
                             block->ValidityNote()});
    };
    add("Overview", vu.Overview());
    // Each activity day gives its own line, named "Activity " plus its date as yyyy-mm-dd.
    if (vu.Activities())
        for (const auto& day : *vu.Activities())
            lines.push_back(
                {"Activity " + day->TimeReal()->ToString("yyyy-mm-dd"), day->Validation(), true, day->FailedStep(), {},
                 day->FailureReason(), day->ValidityNote()});
    add("EventsAndFaults", vu.EventsAndFaults());
    add("DetailedSpeed", vu.DetailedSpeed());
    add("TechnicalData", vu.TechnicalData());
    add("VehicleSpeedHistogram", vu.VehicleSpeedHistogram());
    add("EngineSpeedHistogram", vu.EngineSpeedHistogram());
    add("D1D2Status", vu.D1D2Status());
    return lines;
}

// -1 is named european, 1 is named test, and any other value none.
std::string CertificateTypeName(std::int32_t type) {
    return type == -1 ? "european" : type == 1 ? "test" : "none";
}

}  // namespace tachodump
