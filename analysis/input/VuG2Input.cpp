/*
 * Turns a second-generation VU download into timeline data by looking up records in each block's
 * record arrays by record type and field path. ReadVuG2 first takes the vehicle registration and
 * the download time from the overview block. It then turns each activities block into a VuDay with
 * DayOf and passes it, in block order, to one VuDayReader. Only after every day has been added are
 * the event and fault records passed to AddIncident, each with the cards named in its four slot
 * fields. Blocks are told apart by the low four bits of their Trep.
 */
#include "input/VuG2Input.h"

#include "input/DriverIdentity.h"
#include "input/VuDays.h"

namespace corvane::analysis {

using namespace VYTachoData;
using namespace VYTachoData::Gen2;
using records::Record;
using records::RecordArray;

namespace {

// Compared against the low four bits of a block's Trep to pick the activities and the
// events-and-faults blocks.
constexpr std::uint8_t kActivitiesBlock = 2, kEventsAndFaultsBlock = 3;

// prefix: the path of a FullCardNumberAndGeneration.
VuCard CardOf(const Record& r, const std::string& prefix, std::string name = {}) {
    // An empty card number gives a default VuCard, whose empty number means no card. Otherwise the
    // key comes from DriverKey over the issuing member state and the number.
    const std::string number = r[prefix + ".fullCardNumber.cardNumber"].ToString();
    if (number.empty()) return {};
    return {DriverKey(static_cast<int>(r[prefix + ".fullCardNumber.cardIssuingMemberState"].Value()), number), number,
            std::move(name)};
}

// Visits every record of each array in the block that has the wanted record type and a
// declaration; arrays without a Decl() are skipped whatever their type.
template <class Visit>
void ForEach(const VuBlock& block, std::uint8_t recordType, Visit&& visit) {
    for (const RecordArray& array : block.Arrays())
        if (array.RecordType() == recordType && array.Decl())
            for (std::size_t i = 0; i < array.NoOfRecords(); ++i) visit(array[i]);
}

// An absent field reads as -1, the same value VuCardSession uses for an unknown odometer.
std::int32_t Number(const records::Field& f) { return f.Present() ? static_cast<std::int32_t>(f.Value()) : -1; }

VuDay DayOf(const VuBlock& block) {
    VuDay d;
    // Written as the day's last second (23:59:59): the day is its calendar day.
    ForEach(block, kDateOfDayDownloaded, [&](const Record& r) { d.midnight = UtcDayStart(r["dateOfDayDownloaded"].Value()); });
    ForEach(block, kOdometerValueMidnight, [&](const Record& r) { d.odometerMidnight = Number(r["odometerValueMidnight"]); });
    ForEach(block, kVuCardIWRecord, [&](const Record& r) {
        // The fields follow VuCardSession's order: card (with holder name), slot, insertion,
        // withdrawal, odometer at insertion, odometer at withdrawal.
        d.sessions.push_back({CardOf(r, "fullCardNumberAndGeneration",
                                     HolderNameText(r["cardHolderName.holderSurname"].ToString(),
                                                    r["cardHolderName.holderFirstNames"].ToString())),
                              static_cast<int>(r["cardSlotNumber"].Value()), r["cardInsertionTime"].Value(),
                              r["cardWithdrawalTime"].Value(), Number(r["vehicleOdometerValueAtInsertion"]),
                              Number(r["vehicleOdometerValueAtWithdrawal"])});
    });
    ForEach(block, kActivityChangeInfo, [&](const Record& r) {
        const ByteView raw = r.Raw();
        // The change word is taken from the two raw bytes, high byte first: bytes 0x12 0x34 give
        // 0x1234. A record of any other size adds nothing.
        if (raw.size() == 2) d.changes.push_back(static_cast<std::uint16_t>(raw[0] << 8 | raw[1]));
    });
    ForEach(block, kVuPlaceDailyWorkPeriodRecord, [&](const Record& r) {
        // Version 2 keeps the place with its authentication status.
        const std::string place = r.TypeName() == "VuPlaceDailyWorkPeriodRecordV2" ? "placeAuthRecord." : "placeRecord.";
        // An even entry type counts as a begin place: 2 gives begin, 3 gives end.
        d.places.push_back({CardOf(r, "fullCardNumberAndGeneration"),
                            {r[place + "entryTime"].Value(), r[place + "entryTypeDailyWorkPeriod"].Value() % 2 == 0,
                             static_cast<int>(r[place + "dailyWorkPeriodCountry"].Value()),
                             static_cast<int>(r[place + "dailyWorkPeriodRegion"].Value()),
                             KnownOdometer(Number(r[place + "vehicleOdometerValue"]))}});
    });
    ForEach(block, kSpecificConditionRecord, [&](const Record& r) {
        d.conditions.push_back({r["entryTime"].Value(), static_cast<int>(r["specificConditionType"].Value())});
    });
    return d;
}

std::vector<VuCard> SlotCards(const Record& r) {
    // Fixed order: driver slot at begin, co-driver slot at begin, driver slot at end, co-driver
    // slot at end, each empty where no card was in.
    return {CardOf(r, "cardNumberAndGenDriverSlotBegin"), CardOf(r, "cardNumberAndGenCodriverSlotBegin"),
            CardOf(r, "cardNumberAndGenDriverSlotEnd"), CardOf(r, "cardNumberAndGenCodriverSlotEnd")};
}

void ReadIncidents(const VuBlock& block, std::uint8_t recordType, const std::string& kind, VuDayReader& reader) {
    ForEach(block, recordType, [&](const Record& r) {
        // The field names are built from kind: "event" reads eventBeginTime, eventEndTime and
        // eventType. The fault flag is set only for "fault", and the vehicle is left empty.
        reader.AddIncident({r[kind + "BeginTime"].Value(), r[kind + "EndTime"].Value(),
                            static_cast<int>(r[kind + "Type"].Value()), kind == "fault", {}},
                           SlotCards(r));
    });
}

}  // namespace

void ReadVuG2(const VuDownload& vu, const std::string& source, TimelineSet& set) {
    std::string vehicle;
    Time downloaded = 0;
    // Without an overview block the vehicle stays empty and downloaded stays 0, which the reader
    // takes as a download that gives no time.
    if (const VuBlock* overview = vu.Overview()) {
        // Version 1 records the number alone, version 2 with its nation; both name it alike.
        for (const std::uint8_t type : {kVehicleRegistrationNumber, kVehicleRegistrationIdentification})
            ForEach(*overview, type, [&](const Record& r) { vehicle = r["vehicleRegistrationNumber"].ToString(); });
        ForEach(*overview, kCurrentDateTime, [&](const Record& r) { downloaded = r["currentDateTime"].Value(); });
    }
    VuDayReader reader(vehicle, source, set, downloaded);
    for (const VuBlock& block : vu.Blocks())
        if ((block.Trep() & 0x0F) == kActivitiesBlock) reader.Add(DayOf(block));
    for (const VuBlock& block : vu.Blocks())
        if ((block.Trep() & 0x0F) == kEventsAndFaultsBlock) {
            ReadIncidents(block, kVuEventRecord, "event", reader);
            ReadIncidents(block, kVuFaultRecord, "fault", reader);
        }
}

}  // namespace corvane::analysis
