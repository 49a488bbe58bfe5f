/*
 * Reads the second-generation card application through its generic records, looking fields up by
 * dotted path. ReadCardG2 finds the holder from the identification record and fetches or creates
 * the holder's timeline in the set. It then merges the application's days into the
 * first-generation days the caller passed in and appends its vehicles to the caller's list.
 * Places, specific conditions, events and faults go straight into the timeline. Turning the days
 * and vehicles into periods is left to the caller, through AddCardDays.
 */
#include "input/CardG2Input.h"

#include "input/CardInput.h"
#include "input/DriverIdentity.h"

namespace corvane::analysis {

using namespace VYTachoData;
using Gen2::CardG2EF;
namespace Fid = Gen2::CardG2Fid;

namespace {

// A field holding this value yields no odometer, the same as a missing field.
constexpr std::int64_t kNoOdometer = 0xFFFFFF;

std::optional<std::int32_t> Odometer(const records::Field& f) {
    if (!f.Present() || f.Value() == kNoOdometer) return std::nullopt;
    return static_cast<std::int32_t>(f.Value());
}

// A missing time reads as 0, which the readers below treat as no entry and skip.
Time TimeOf(const records::Field& f) { return f.Present() ? f.Value() : 0; }

std::vector<VehicleUse> ReadVehicles(const CardG2EF* ef) {
    std::vector<VehicleUse> out;
    if (!ef) return out;
    for (const records::Record& r : ef->items) {
        VehicleUse v{TimeOf(r["vehicleFirstUse"]), TimeOf(r["vehicleLastUse"]),
                     r["vehicleRegistration.vehicleRegistrationNumber"].ToString(), Odometer(r["vehicleOdometerBegin"]),
                     Odometer(r["vehicleOdometerEnd"])};
        // Records without a first-use time are dropped.
        if (v.begin != 0) out.push_back(std::move(v));
    }
    return out;
}

void ReadIncidents(const CardG2EF* ef, std::string_view kind, bool fault, DriverTimeline& t) {
    if (!ef) return;
    const std::string k(kind);
    for (const records::Record& r : ef->items) {
        // Field names are built from kind: "event" reads eventType, eventBeginTime, eventEndTime
        // and so on. Records of type 0 are skipped.
        const int type = static_cast<int>(r[k + "Type"].Value());
        if (type == 0) continue;
        t.incidents.push_back({TimeOf(r[k + "BeginTime"]), TimeOf(r[k + "EndTime"]), type, fault,
                               r[k + "VehicleRegistration.vehicleRegistrationNumber"].ToString()});
    }
}

}  // namespace

DriverTimeline* ReadCardG2(const Gen2::TachographG2& app, const std::string& source, TimelineSet& set,
                           std::vector<CardDay>& days, std::vector<VehicleUse>& uses) {
    const CardG2EF* idEf = app.EF(Fid::Identification);
    if (!idEf || !idEf->head) return nullptr;
    const records::Record& id = *idEf->head;
    std::string holder;
    // The holder field prefix follows the identification record's type. Any other type returns
    // null before anything is added.
    if (id.TypeName() == "DriverCardIdentification") holder = "driverCardHolderIdentification";
    else if (id.TypeName() == "WorkshopCardIdentification") holder = "workshopCardHolderIdentification";
    else return nullptr;

    const std::string number = id["cardIdentification.cardNumber"].ToString();
    // The key takes the issuing state and card number, so first- and second-generation data of one
    // card meet in the same timeline.
    DriverTimeline& t = set.Driver(DriverKey(static_cast<int>(id["cardIdentification.cardIssuingMemberState"].Value()), number),
                                   HolderNameText(id[holder + ".cardHolderName.holderSurname"].ToString(),
                                                  id[holder + ".cardHolderName.holderFirstNames"].ToString()),
                                   number);
    // `days` holds the first-generation days on entry. After the merge, this application's days
    // replace those with equal dates.
    days = MergeApplications(days, ReadCardDays(app.CardDriverActivity().get()), source, t.problems);
    for (VehicleUse& v : ReadVehicles(app.EF(Fid::VehiclesUsed))) uses.push_back(std::move(v));
    if (const CardG2EF* places = app.EF(Fid::Places))
        for (const records::Record& r : places->items) {
            const Time time = TimeOf(r["entryTime"]);
            if (time == 0) continue;
            // The flag is true for even entry types, for example 0 or 2, and false for odd ones.
            t.places.push_back({time, r["entryTypeDailyWorkPeriod"].Value() % 2 == 0,
                                static_cast<int>(r["dailyWorkPeriodCountry"].Value()),
                                static_cast<int>(r["dailyWorkPeriodRegion"].Value()), Odometer(r["vehicleOdometerValue"])});
        }
    if (const CardG2EF* conditions = app.EF(Fid::SpecificConditions))
        for (const records::Record& r : conditions->items)
            if (const int type = static_cast<int>(r["specificConditionType"].Value()); type != 0)
                t.conditions.push_back({TimeOf(r["entryTime"]), type});
    ReadIncidents(app.EF(Fid::EventsData), "event", false, t);
    ReadIncidents(app.EF(Fid::FaultsData), "fault", true, t);
    // The caller still adds the first-generation lists and the days to this timeline.
    return &t;
}

}  // namespace corvane::analysis
