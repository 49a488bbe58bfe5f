/*
 * Builds the second-generation application of a synthetic card next to a first-generation
 * CardSynth made from the same card options. The constructor adds the EFs in download order: EFs
 * the two applications share are copied from the first generation, and the rest are generated by
 * Generator, whose records are filled through RecordBuilder field paths. Each EF that the G2 file
 * table marks as signed gets an ECC signature. Generator draws every random value from one seeded
 * sequence, so the order of its calls fixes the whole output for a given seed. File() then writes
 * these EFs after the first-generation entries, or after only ICC and IC.
 */
#include "CardSynthG2.h"

#include <algorithm>
#include <string>

#include "FieldWriter.h"
#include "SynthRandom.h"
#include "card/CardEntry.h"
#include "card2/CardG2Records.h"
#include "records/RecordBuilder.h"

namespace tachosynth {
namespace {

namespace Fid = VYTachoData::Gen2::CardG2Fid;
namespace G2 = VYTachoData::Gen2;
using VYTachoData::records::RecordBuilder;
using VYTachoData::records::RecordDecl;

constexpr std::uint32_t kDay = 86400;
// Entry types that File() writes for second-generation data and signatures, next to types 0 and 1
// of the first generation.
constexpr std::uint8_t kDataG2 = 2, kSignatureG2 = 3;

// Record counts of the second generation by card type.
struct Capacities {
    std::uint32_t eventsPerType, faultsPerType, vehicles, places, calibrations, vehicleUnits, gnssPlaces,
        specificConditions, borderCrossings, loadUnloads, loadTypes, controlActivities;
};

// Control and company cards get only a control activity count; every other list is zero for them,
// so none of the Cyclic lists may be built for those kinds, because Cyclic takes i % capacity.
Capacities CapacitiesOf(CardKind kind) {
    if (kind == CardKind::Workshop) return {3, 6, 8, 8, 255, 8, 24, 4, 4, 8, 4, 0};
    if (kind == CardKind::Driver) return {12, 24, 200, 112, 0, 200, 336, 112, 1120, 1624, 336, 0};
    return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 230};
}

// Bremen and a few places around it, as GeoCoordinates (±DDMM.M × 10).
struct Place {
    std::int32_t latitude, longitude;
};
constexpr Place kPlaces[] = {{53050, 8480}, {53330, 10000}, {52220, 9440}, {51270, 7010}, {52310, 13240}};

class Generator : public SynthRandom {
public:
    // The seed is mixed with a constant, so this sequence does not start from the plain card seed;
    // o_ refers to the options held by the CardSynthG2 that builds this Generator, which outlives
    // it.
    explicit Generator(const CardSynthG2Options& o) : SynthRandom(o.card.seed ^ 0x47324732u), o_(o), cap_(CapacitiesOf(Kind())) {}

    CardKind Kind() const { return o_.card.kind; }
    std::uint8_t Type() const { return static_cast<std::uint8_t>(Kind()); }
    // With wrap, a capacity of 200 gives 200 + 66 + 1 = 267 records written, so the first 67 slots
    // are overwritten; without wrap, exactly capacity records are written.
    std::uint32_t Written(std::uint32_t n) const { return o_.card.wrap ? n + n / 3 + 1 : n; }
    // Record i falls in the i-th quarter-day window after firstDay, at a random offset inside it;
    // for example, record 4 starts one day after firstDay.
    std::uint32_t TimeOfRecord(std::size_t i) {
        return o_.card.firstDay + static_cast<std::uint32_t>(i) * (kDay / 4) + Random(kDay / 4);
    }

    // A cyclic list: pointer to the newest record, then capacity slots of the
    // record type; the ones never written stay zero.
    template <class Fill>
    Bytes Cyclic(std::uint32_t capacity, const RecordDecl& decl, Fill&& fill) {
        // Slots are zero-filled records of decl.size bytes, so slots never reached stay zero when
        // wrap is off and capacity exceeds the records written.
        std::vector<Bytes> slots(capacity, Bytes(decl.size, 0));
        const std::uint32_t written = Written(capacity);
        for (std::uint32_t i = 0; i < written; ++i) {
            RecordBuilder b(decl);
            fill(b, i);
            // Record i lands in slot i % capacity, so with wrap the later records overwrite the
            // oldest ones in order.
            slots[i % capacity] = b.Result();
        }
        FieldWriter w;
        // The 2-byte pointer names the slot of the last record written: for 267 records in 200
        // slots it is 266 % 200 = 66, and without wrap it is capacity - 1.
        w.U((written - 1) % capacity, 2);
        for (const Bytes& slot : slots) w.Append(slot);
        return w.Take();
    }

    Bytes ApplicationIdentification(std::size_t activityStructureLength) {
        const bool activityCard = Kind() == CardKind::Driver || Kind() == CardKind::Workshop;
        const RecordDecl& decl = Kind() == CardKind::Driver     ? G2::DriverCardApplicationIdentification
                                 : Kind() == CardKind::Workshop ? G2::WorkshopCardApplicationIdentification
                                 : Kind() == CardKind::Control  ? G2::ControlCardApplicationIdentification
                                                                : G2::CompanyCardApplicationIdentification;
        RecordBuilder b(decl);
        // The second byte of cardStructureVersion is 1 only for version 2, so version 1 writes 01
        // 00.
        b.Set("typeOfTachographCardId", Type()).SetBytes("cardStructureVersion", Bytes{1, static_cast<std::uint8_t>(o_.version == 2)});
        // Control and company identifications carry only their activity record count, so they
        // return here.
        if (!activityCard) return b.Set(Kind() == CardKind::Control ? "noOfControlActivityRecords" : "noOfCompanyActivityRecords",
                                        cap_.controlActivities).Result();
        b.Set("noOfEventsPerType", cap_.eventsPerType).Set("noOfFaultsPerType", cap_.faultsPerType);
        // This length is the size of the first-generation activity buffer that both applications
        // share, computed in the constructor.
        b.Set("activityStructureLength", static_cast<std::int64_t>(activityStructureLength));
        b.Set("noOfCardVehicleRecords", cap_.vehicles).Set("noOfCardPlaceRecords", cap_.places);
        if (Kind() == CardKind::Workshop) b.Set("noOfCalibrationRecords", cap_.calibrations);
        b.Set("noOfGNSSADRecords", cap_.gnssPlaces).Set("noOfSpecificConditionRecords", cap_.specificConditions);
        return b.Set("noOfCardVehicleUnitRecords", cap_.vehicleUnits).Result();
    }

    Bytes ApplicationIdentificationV2() {
        if (Kind() == CardKind::Control || Kind() == CardKind::Company) {
            RecordBuilder b(Kind() == CardKind::Control ? G2::ControlCardApplicationIdentificationV2
                                                        : G2::CompanyCardApplicationIdentificationV2);
            // 3072 matches the size of the buffer that VuConfiguration writes.
            return b.Set("lengthOfFollowingData", 2).Set("vuConfigurationLengthRange", 3072).Result();
        }
        RecordBuilder b(Kind() == CardKind::Driver ? G2::DriverCardApplicationIdentificationV2
                                                   : G2::WorkshopCardApplicationIdentificationV2);
        return b.Set("lengthOfFollowingData", 8).Set("noOfBorderCrossingRecords", cap_.borderCrossings)
            .Set("noOfLoadUnloadRecords", cap_.loadUnloads).Set("noOfLoadTypeEntryRecords", cap_.loadTypes)
            .Set("vuConfigurationLengthRange", 3072).Result();
    }

    // Eleven event types of the second generation, two fault types; half of
    // each type's slots stay empty. Events and faults share the layout.
    Bytes EventsOrFaults(std::uint32_t types, std::uint32_t perType, std::uint8_t firstType) {
        FieldWriter w;
        for (std::uint32_t t = 0; t < types; ++t)
            for (std::uint32_t i = 0; i < perType; ++i) {
                RecordBuilder b(G2::CardEventRecord);
                // Only the first half of each type's slots is filled; the rest keep whatever
                // RecordBuilder leaves in unset fields.
                if (i < perType / 2) {
                    // Begin times come from the first 100 quarter-day windows, and each event ends
                    // within an hour of its start.
                    const std::uint32_t begin = TimeOfRecord(Random(100));
                    b.Set("eventType", firstType + t).Set("eventBeginTime", begin).Set("eventEndTime", begin + Random(3600));
                    Registration(b, "eventVehicleRegistration", "HB-VY " + Digits(3));
                }
                w.Append(b.Result());
            }
        return w.Take();
    }

    void Registration(RecordBuilder& b, const std::string& path, std::string_view plate) {
        b.Set(path + ".vehicleRegistrationNation", kGermany).SetText(path + ".vehicleRegistrationNumber", plate);
    }
    // A GNSSPlaceRecord or GNSSPlaceAuthRecord at path (with its authentication status).
    void Gnss(RecordBuilder& b, const std::string& path, std::uint32_t at, bool authenticated = false) {
        // Picks one of the kPlaces entries at random; a time stamp and accuracy are set as well.
        const Place& p = kPlaces[Random(static_cast<std::uint32_t>(std::size(kPlaces)))];
        b.Set(path + ".timeStamp", at).Set(path + ".gnssAccuracy", 1 + Random(20));
        b.Set(path + ".geoCoordinates.latitude", p.latitude).Set(path + ".geoCoordinates.longitude", p.longitude);
        // Only the authenticated variant has a status field, so plain GNSS place records must pass
        // false.
        if (authenticated) b.Set(path + ".authenticationStatus", Random(2));
    }
    // Odometer readings rise by 250 per record index: record 4 reads 101000.
    std::uint32_t Odometer(std::size_t i) { return 100000 + static_cast<std::uint32_t>(i) * 250; }

    Bytes VehiclesUsed() {
        return Cyclic(cap_.vehicles, G2::CardVehicleRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t first = TimeOfRecord(i);
            b.Set("vehicleOdometerBegin", Odometer(i)).Set("vehicleOdometerEnd", Odometer(i) + 300);
            b.Set("vehicleFirstUse", first).Set("vehicleLastUse", first + 28800);
            Registration(b, "vehicleRegistration", "B-VY " + std::to_string(i));
            // Prints a four-digit counter with leading zeros: for i = 7, the string "10007"
            // becomes "0007".
            b.SetText("vuDataBlockCounter", std::to_string(10000 + i % 10000).substr(1));
            b.SetText("vehicleIdentificationNumber", "WVY" + Digits(14));
        });
    }

    Bytes Places() {
        return Cyclic(cap_.places, G2::PlaceRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            // Records alternate between entry types 0 and 1, in order of i.
            b.Set("entryTime", at).Set("entryTypeDailyWorkPeriod", i % 2).Set("dailyWorkPeriodCountry", kGermany);
            b.Set("dailyWorkPeriodRegion", Random(16)).Set("vehicleOdometerValue", Odometer(i));
            Gnss(b, "entryGNSSPlaceRecord", at);
        });
    }

    Bytes SpecificConditions() {
        return Cyclic(cap_.specificConditions, G2::SpecificConditionRecord, [this](RecordBuilder& b, std::uint32_t i) {
            b.Set("entryTime", TimeOfRecord(i)).Set("specificConditionType", 1 + i % 4);
        });
    }

    Bytes VehicleUnitsUsed() {
        return Cyclic(cap_.vehicleUnits, G2::CardVehicleUnitRecord, [this](RecordBuilder& b, std::uint32_t i) {
            b.Set("timeStamp", TimeOfRecord(i)).Set("manufacturerCode", 0x0C).Set("deviceID", 0x40 + Random(4));
            b.SetText("vuSoftwareVersion", "01" + Digits(2));
        });
    }

    Bytes GnssPlaces() {
        return Cyclic(cap_.gnssPlaces, G2::GNSSAccumulatedDrivingRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            b.Set("timeStamp", at).Set("vehicleOdometerValue", Odometer(i));
            Gnss(b, "gnssPlaceRecord", at);
        });
    }

    // Whether the places of a list (daily work periods, accumulated driving) were authenticated.
    Bytes AuthenticationStatuses(std::uint32_t capacity, const RecordDecl& decl) {
        // The first field of either authentication record is its time field, so it is set by
        // position rather than by name, letting one lambda serve both record types.
        return Cyclic(capacity, decl, [this, &decl](RecordBuilder& b, std::uint32_t i) {
            b.Set(decl.fields[0].name, TimeOfRecord(i)).Set("authenticationStatus", Random(2));
        });
    }

    Bytes BorderCrossings() {
        return Cyclic(cap_.borderCrossings, G2::CardBorderCrossingRecord, [this](RecordBuilder& b, std::uint32_t i) {
            b.Set("countryLeft", kGermany).Set("countryEntered", 1 + Random(40)).Set("vehicleOdometerValue", Odometer(i));
            Gnss(b, "gnssPlaceAuthRecord", TimeOfRecord(i), true);
        });
    }

    Bytes LoadUnloadOperations() {
        return Cyclic(cap_.loadUnloads, G2::CardLoadUnloadRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            b.Set("timeStamp", at).Set("operationType", 1 + i % 3).Set("vehicleOdometerValue", Odometer(i));
            Gnss(b, "gnssPlaceAuthRecord", at, true);
        });
    }

    Bytes LoadTypeEntries() {
        return Cyclic(cap_.loadTypes, G2::CardLoadTypeEntryRecord, [this](RecordBuilder& b, std::uint32_t i) {
            b.Set("timeStamp", TimeOfRecord(i)).Set("loadTypeEntered", 1 + i % 2);
        });
    }

    Bytes Calibration() {
        FieldWriter w;
        // Before the cyclic list, a 2-byte count of all calibrations written: with wrap, 255 + 85
        // + 1 = 341.
        w.U(Written(cap_.calibrations), 2);
        return w.Append(Cyclic(cap_.calibrations, G2::WorkshopCardCalibrationRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            b.Set("calibrationPurpose", 1 + Random(5)).SetText("vehicleIdentificationNumber", "WVY" + Digits(14));
            Registration(b, "vehicleRegistration", "S-VY " + Digits(3));
            b.Set("wVehicleCharacteristicConstant", 8000 + Random(100)).Set("kConstantOfRecordingEquipment", 8000 + Random(100));
            b.Set("lTyreCircumference", 3200 + Random(100)).SetText("tyreSize", "315/70 R 22.5").Set("authorisedSpeed", 90);
            b.Set("oldOdometerValue", Odometer(i)).Set("newOdometerValue", Odometer(i));
            b.Set("oldTimeValue", at - 60).Set("newTimeValue", at).Set("nextCalibrationDate", at + 2 * 365 * kDay);
            b.SetText("vuPartNumber", "VY1381." + Digits(9));
            const char* serials[] = {"vuSerialNumber", "sensorSerialNumber", "sensorGNSSSerialNumber", "rcmSerialNumber"};
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::string path = serials[k];
                // Types 6 to 9 for the VU, sensor, GNSS and remote serial numbers, in the order of
                // the serials array.
                b.Set(path + ".serialNumber", Random(1u << 24)).SetText(path + ".monthYear", "1223");
                b.Set(path + ".type", 6 + k).Set(path + ".manufacturerCode", 0x4E);  // VU, sensor, GNSS, remote
            }
            b.Set("vuAbility", 1);  // supports the second generation
            b.Set("sealDataCard.noOfSealRecords", 2);
            // Two seal records with equipment types 6 and 7, each holding an 8-digit identifier
            // written as 8 bytes of text.
            for (int k = 0; k < 2; ++k) {
                const std::string seal = "sealDataCard.sealRecords." + std::to_string(k);
                b.Set(seal + ".equipmentType", 6 + k);
                b.SetBytes(seal + ".extendedSealIdentifier.manufacturerCode", Bytes{0, 0x4E});
                b.SetBytes(seal + ".extendedSealIdentifier.sealIdentifier", FieldWriter().Text(Digits(8), 8).Take());
            }
        })).Take();
    }

    Bytes CalibrationAddData() {
        return Cyclic(cap_.calibrations, G2::WorkshopCardCalibrationAddDataRecord, [this](RecordBuilder& b, std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            b.Set("oldTimeValue", at - 60).SetText("vehicleIdentificationNumber", "WVY" + Digits(14));
            b.Set("byDefaultLoadType", 1 + Random(2)).Set("calibrationCountry", kGermany).Set("calibrationCountryTimestamp", at);
        });
    }

    // Opaque to the card; an IA5 text padded with zeros.
    Bytes VuConfiguration() {
        // 3072 bytes, the length stated as vuConfigurationLengthRange; the text is copied to the
        // start, and the rest stays zero.
        Bytes data(3072, 0);
        const std::string text = "VY-CONFIG;lang=de;printer=1;seed=" + std::to_string(o_.card.seed);
        std::copy(text.begin(), text.end(), data.begin());
        return data;
    }

    const Capacities& Cap() const { return cap_; }

private:
    const CardSynthG2Options& o_;
    Capacities cap_;
};

// Returns a reference into the first generation's EF list, so it stays valid only while that
// CardSynth lives; an absent FID throws, which the shared EFs rely on.
const Bytes& DataOf(const CardSynth& gen1, std::uint16_t fid) {
    for (const auto& ef : gen1.EFs())
        if (ef.fid == fid) return ef.data;
    throw std::logic_error("first-generation EF missing");
}

}  // namespace

CardSynthG2::CardSynthG2(const TestPki& pki, const EccTestPki& eccPki, CardSynthG2Options options)
    : options_(options), gen1_(pki, options.card) {
    // Built from the options_ member, not the parameter, so the reference Generator keeps stays
    // valid.
    Generator g(options_);
    // Equipment lists the VU first, then the card kinds in their numbering.
    const auto equipment = static_cast<Equipment>(static_cast<int>(options.card.kind));
    auto add = [&](std::uint16_t fid, Bytes data) {
        const auto* file = VYTachoData::Gen2::FindCardG2File(fid);
        // An FID that the G2 file table does not know, or marks as unsigned, gets an empty
        // signature, which File() then skips.
        Bytes signature = file && file->isSigned ? eccPki.Sign(equipment, data) : Bytes();
        efs_.push_back({fid, std::move(data), std::move(signature)});
    };
    // Shared EFs carry the first-generation bytes unchanged.
    auto shared = [&](std::uint16_t fid) { add(fid, DataOf(gen1_, fid)); };
    const CardKind kind = g.Kind();
    const bool activityCard = kind == CardKind::Driver || kind == CardKind::Workshop;
    // The activity buffer length leaves out the first 4 bytes of the first-generation EF; it stays
    // zero for control and company cards.
    const std::size_t activityLength = activityCard ? DataOf(gen1_, Fid::DriverActivityData).size() - 4 : 0;

    add(Fid::ApplicationIdentification, g.ApplicationIdentification(activityLength));
    // Driver and workshop cards sign downloads with their Card_Sign key; the
    // others have only the card certificate, which then signs.
    add(activityCard ? Fid::CardSignCertificate : Fid::CardMaCertificate, eccPki.EquipmentCertificate(equipment));
    add(Fid::CaCertificate, eccPki.MemberStateCertificate(equipment));
    shared(Fid::Identification);
    const auto& cap = g.Cap();
    if (activityCard) {
        if (kind == CardKind::Driver) {
            shared(Fid::CardDownload);
            shared(Fid::DrivingLicenceInfo);
        } else {
            shared(Fid::CalibrationsSinceDownload);
            add(Fid::Calibration, g.Calibration());
        }
        // Events use types 0x01 to 0x0B, and faults use 0x31 and 0x32.
        add(Fid::EventsData, g.EventsOrFaults(11, cap.eventsPerType, 0x01));
        add(Fid::FaultsData, g.EventsOrFaults(2, cap.faultsPerType, 0x31));
        shared(Fid::DriverActivityData);
        add(Fid::VehiclesUsed, g.VehiclesUsed());
        add(Fid::Places, g.Places());
        shared(Fid::CurrentUsage);
        shared(Fid::ControlActivityData);
        add(Fid::SpecificConditions, g.SpecificConditions());
        add(Fid::VehicleUnitsUsed, g.VehicleUnitsUsed());
        add(Fid::GnssPlaces, g.GnssPlaces());
    } else {
        // Same 46-byte records as the first generation, on the second's list.
        shared(kind == CardKind::Control ? Fid::ControllerActivityData : Fid::CompanyActivityData);
    }
    // Version 1 stops before every version-2 EF, including the second identification.
    if (options.version != 2) return;
    add(Fid::ApplicationIdentificationV2, g.ApplicationIdentificationV2());
    if (activityCard) {
        add(Fid::PlacesAuthentication, g.AuthenticationStatuses(cap.places, G2::PlaceAuthStatusRecord));
        add(Fid::GnssPlacesAuthentication, g.AuthenticationStatuses(cap.gnssPlaces, G2::GNSSAuthStatusADRecord));
        add(Fid::BorderCrossings, g.BorderCrossings());
        add(Fid::LoadUnloadOperations, g.LoadUnloadOperations());
        add(Fid::LoadTypeEntries, g.LoadTypeEntries());
        if (kind == CardKind::Workshop) add(Fid::CalibrationAddData, g.CalibrationAddData());
    }
    // Every card kind gets the VU configuration EF in version 2.
    add(Fid::VuConfiguration, g.VuConfiguration());
}

Bytes CardSynthG2::File() const {
    Bytes file;
    auto append = [&file](const Bytes& entry) { file.insert(file.end(), entry.begin(), entry.end()); };
    // Either the full first-generation file, whose entries may state overstated lengths, or only
    // ICC and IC as type-0 entries with their true sizes.
    if (options_.firstGeneration) {
        append(gen1_.File());
    } else {
        for (std::uint16_t fid : {VYTachoData::CardFid::Icc, VYTachoData::CardFid::Ic}) {
            const Bytes& data = DataOf(gen1_, fid);
            append(CardSynth::Entry(fid, 0, data, data.size()));
        }
    }
    for (const auto& ef : efs_) {
        // Second-generation entries always state the true length of their data and signature.
        append(CardSynth::Entry(ef.fid, kDataG2, ef.data, ef.data.size()));
        if (!ef.signature.empty()) append(CardSynth::Entry(ef.fid, kSignatureG2, ef.signature, ef.signature.size()));
    }
    return file;
}

}  // namespace tachosynth
