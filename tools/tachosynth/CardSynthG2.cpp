#include "CardSynthG2.h"

#include <algorithm>
#include <string>

#include "FieldWriter.h"
#include "SynthRandom.h"
#include "card/CardEntry.h"

namespace tachosynth {
namespace {

namespace Fid = VYTachoData::Gen2::CardG2Fid;

constexpr std::uint32_t kDay = 86400;
constexpr std::uint8_t kDataG2 = 2, kSignatureG2 = 3;

// Record counts of the second generation by card type.
struct Capacities {
    std::uint32_t eventsPerType, faultsPerType, vehicles, places, calibrations, vehicleUnits, gnssPlaces,
        specificConditions, borderCrossings, loadUnloads, loadTypes, controlActivities;
};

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
    explicit Generator(const CardSynthG2Options& o) : SynthRandom(o.card.seed ^ 0x47324732u), o_(o), cap_(CapacitiesOf(Kind())) {}

    CardKind Kind() const { return o_.card.kind; }
    std::uint8_t Type() const { return static_cast<std::uint8_t>(Kind()); }
    std::uint32_t Written(std::uint32_t n) const { return o_.card.wrap ? n + n / 3 + 1 : n; }
    std::uint32_t TimeOfRecord(std::size_t i) {
        return o_.card.firstDay + static_cast<std::uint32_t>(i) * (kDay / 4) + Random(kDay / 4);
    }

    // A cyclic list: pointer to the newest record, then capacity slots; the
    // ones never written stay zero.
    template <class Record>
    Bytes Cyclic(std::uint32_t capacity, std::size_t width, Record&& record) {
        std::vector<Bytes> slots(capacity, Bytes(width, 0));
        const std::uint32_t written = Written(capacity);
        for (std::uint32_t i = 0; i < written; ++i) slots[i % capacity] = record(i);
        FieldWriter w;
        w.U((written - 1) % capacity, 2);
        for (const Bytes& slot : slots) w.Append(slot);
        return w.Take();
    }

    Bytes ApplicationIdentification(std::size_t activityStructureLength) {
        FieldWriter w;
        w.U(Type(), 1).U(o_.version == 2 ? 0x0101 : 0x0100, 2);
        if (Kind() == CardKind::Driver || Kind() == CardKind::Workshop) {
            w.U(cap_.eventsPerType, 1).U(cap_.faultsPerType, 1).U(static_cast<std::uint32_t>(activityStructureLength), 2);
            w.U(cap_.vehicles, 2).U(cap_.places, 2);
            if (Kind() == CardKind::Workshop) w.U(cap_.calibrations, 2);
            w.U(cap_.gnssPlaces, 2).U(cap_.specificConditions, 2).U(cap_.vehicleUnits, 2);
        } else {
            w.U(cap_.controlActivities, 2);
        }
        return w.Take();
    }

    Bytes ApplicationIdentificationV2() {
        FieldWriter w;
        if (Kind() == CardKind::Driver || Kind() == CardKind::Workshop)
            return w.U(8, 2).U(cap_.borderCrossings, 2).U(cap_.loadUnloads, 2).U(cap_.loadTypes, 2).U(3072, 2).Take();
        return w.U(2, 2).U(3072, 2).Take();
    }

    // Eleven event types of the second generation, two fault types; half of
    // each type's slots stay empty.
    Bytes EventsOrFaults(std::uint32_t types, std::uint32_t perType, std::uint8_t firstType) {
        FieldWriter w;
        for (std::uint32_t t = 0; t < types; ++t)
            for (std::uint32_t i = 0; i < perType; ++i) {
                if (i >= perType / 2) {
                    w.Zeros(24);
                    continue;
                }
                const std::uint32_t begin = TimeOfRecord(Random(100));
                w.U(firstType + t, 1).U(begin, 4).U(begin + Random(3600), 4).Registration("HB-VY " + Digits(3));
            }
        return w.Take();
    }

    FieldWriter& Gnss(FieldWriter& w, std::uint32_t at) {
        const Place& p = kPlaces[Random(std::size(kPlaces))];
        return w.U(at, 4).U(1 + Random(20), 1).U(static_cast<std::uint32_t>(p.latitude) & 0xFFFFFF, 3)
            .U(static_cast<std::uint32_t>(p.longitude) & 0xFFFFFF, 3);
    }
    // GNSSPlaceAuthRecord: the place and whether its authentication succeeded.
    FieldWriter& GnssAuth(FieldWriter& w, std::uint32_t at) { return Gnss(w, at).U(Random(2), 1); }
    std::uint32_t Odometer(std::size_t i) { return 100000 + static_cast<std::uint32_t>(i) * 250; }

    Bytes VehiclesUsed() {
        return Cyclic(cap_.vehicles, 48, [this](std::uint32_t i) {
            const std::uint32_t first = TimeOfRecord(i);
            return FieldWriter().U(Odometer(i), 3).U(Odometer(i) + 300, 3).U(first, 4).U(first + 28800, 4)
                .Registration("B-VY " + std::to_string(i)).U(Bcd(i % 10000, 4), 2).Text("WVY" + Digits(14), 17).Take();
        });
    }

    Bytes Places() {
        return Cyclic(cap_.places, 21, [this](std::uint32_t i) {
            FieldWriter w;
            const std::uint32_t at = TimeOfRecord(i);
            w.U(at, 4).U(i % 2 ? 1 : 0, 1).U(kGermany, 1).U(Random(16), 1).U(Odometer(i), 3);
            return Gnss(w, at).Take();
        });
    }

    Bytes SpecificConditions() {
        return Cyclic(cap_.specificConditions, 5,
                      [this](std::uint32_t i) { return FieldWriter().U(TimeOfRecord(i), 4).U(1 + i % 4, 1).Take(); });
    }

    Bytes VehicleUnitsUsed() {
        return Cyclic(cap_.vehicleUnits, 10, [this](std::uint32_t i) {
            return FieldWriter().U(TimeOfRecord(i), 4).U(0x0C, 1).U(0x40 + Random(4), 1).Text("01" + Digits(2), 4).Take();
        });
    }

    Bytes GnssPlaces() {
        return Cyclic(cap_.gnssPlaces, 18, [this](std::uint32_t i) {
            FieldWriter w;
            const std::uint32_t at = TimeOfRecord(i);
            return Gnss(w.U(at, 4), at).U(Odometer(i), 3).Take();
        });
    }

    // PlaceAuthStatusRecord and GNSSAuthStatusADRecord share this shape.
    Bytes AuthenticationStatuses(std::uint32_t capacity) {
        return Cyclic(capacity, 5, [this](std::uint32_t i) { return FieldWriter().U(TimeOfRecord(i), 4).U(Random(2), 1).Take(); });
    }

    Bytes BorderCrossings() {
        return Cyclic(cap_.borderCrossings, 17, [this](std::uint32_t i) {
            FieldWriter w;
            w.U(kGermany, 1).U(1 + Random(40), 1);
            return GnssAuth(w, TimeOfRecord(i)).U(Odometer(i), 3).Take();
        });
    }

    Bytes LoadUnloadOperations() {
        return Cyclic(cap_.loadUnloads, 20, [this](std::uint32_t i) {
            FieldWriter w;
            w.U(TimeOfRecord(i), 4).U(1 + i % 3, 1);
            return GnssAuth(w, TimeOfRecord(i)).U(Odometer(i), 3).Take();
        });
    }

    Bytes LoadTypeEntries() {
        return Cyclic(cap_.loadTypes, 5, [this](std::uint32_t i) { return FieldWriter().U(TimeOfRecord(i), 4).U(1 + i % 2, 1).Take(); });
    }

    Bytes Calibration() {
        FieldWriter w;
        w.U(Written(cap_.calibrations), 2);
        return w.Append(Cyclic(cap_.calibrations, 178, [this](std::uint32_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            FieldWriter r;
            r.U(1 + Random(5), 1).Text("WVY" + Digits(14), 17).Registration("S-VY " + Digits(3));
            r.U(8000 + Random(100), 2).U(8000 + Random(100), 2).U(3200 + Random(100), 2).Text("315/70 R 22.5", 15);
            r.U(90, 1).U(Odometer(i), 3).U(Odometer(i), 3).U(at - 60, 4).U(at, 4).U(at + 2 * 365 * kDay, 4);
            r.Text("VY1381." + Digits(9), 16);
            for (std::uint8_t type : {0x06, 0x07, 0x08, 0x09})  // VU, motion sensor, GNSS, remote communication
                r.U(Random(1u << 24), 4).U(Bcd(1223, 4), 2).U(type, 1).U(0x4E, 1);
            r.U(1, 1);  // vuAbility: supports the second generation
            r.U(2, 1);  // sealDataCard: two of five seal records used
            for (int s = 0; s < 5; ++s) {
                if (s < 2)
                    r.U(s ? 0x07 : 0x06, 1).U(0x4E, 2).Text(Digits(8), 8);
                else
                    r.Zeros(11);
            }
            return r.Take();
        })).Take();
    }

    Bytes CalibrationAddData() {
        return Cyclic(cap_.calibrations, 27, [this](std::uint32_t i) {
            return FieldWriter().U(TimeOfRecord(i) - 60, 4).Text("WVY" + Digits(14), 17).U(1 + Random(2), 1).U(kGermany, 1)
                .U(TimeOfRecord(i), 4).Take();
        });
    }

    // Opaque to the card; an IA5 text padded with zeros.
    Bytes VuConfiguration() {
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

const Bytes& DataOf(const CardSynth& gen1, std::uint16_t fid) {
    for (const auto& ef : gen1.EFs())
        if (ef.fid == fid) return ef.data;
    throw std::logic_error("first-generation EF missing");
}

}  // namespace

CardSynthG2::CardSynthG2(const TestPki& pki, const EccTestPki& eccPki, CardSynthG2Options options)
    : options_(options), gen1_(pki, options.card) {
    Generator g(options_);
    // Equipment lists the VU first, then the card kinds in their numbering.
    const auto equipment = static_cast<Equipment>(static_cast<int>(options.card.kind));
    auto add = [&](std::uint16_t fid, Bytes data) {
        const auto* file = VYTachoData::Gen2::FindCardG2File(fid);
        Bytes signature = file && file->isSigned ? eccPki.Sign(equipment, data) : Bytes();
        efs_.push_back({fid, std::move(data), std::move(signature)});
    };
    auto shared = [&](std::uint16_t fid) { add(fid, DataOf(gen1_, fid)); };
    const CardKind kind = g.Kind();
    const bool activityCard = kind == CardKind::Driver || kind == CardKind::Workshop;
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
    if (options.version != 2) return;
    add(Fid::ApplicationIdentificationV2, g.ApplicationIdentificationV2());
    if (activityCard) {
        add(Fid::PlacesAuthentication, g.AuthenticationStatuses(cap.places));
        add(Fid::GnssPlacesAuthentication, g.AuthenticationStatuses(cap.gnssPlaces));
        add(Fid::BorderCrossings, g.BorderCrossings());
        add(Fid::LoadUnloadOperations, g.LoadUnloadOperations());
        add(Fid::LoadTypeEntries, g.LoadTypeEntries());
        if (kind == CardKind::Workshop) add(Fid::CalibrationAddData, g.CalibrationAddData());
    }
    add(Fid::VuConfiguration, g.VuConfiguration());
}

Bytes CardSynthG2::File() const {
    Bytes file;
    auto append = [&file](const Bytes& entry) { file.insert(file.end(), entry.begin(), entry.end()); };
    if (options_.firstGeneration) {
        append(gen1_.File());
    } else {
        for (std::uint16_t fid : {VYTachoData::CardFid::Icc, VYTachoData::CardFid::Ic}) {
            const Bytes& data = DataOf(gen1_, fid);
            append(CardSynth::Entry(fid, 0, data, data.size()));
        }
    }
    for (const auto& ef : efs_) {
        append(CardSynth::Entry(ef.fid, kDataG2, ef.data, ef.data.size()));
        if (!ef.signature.empty()) append(CardSynth::Entry(ef.fid, kSignatureG2, ef.signature, ef.signature.size()));
    }
    return file;
}

}  // namespace tachosynth
