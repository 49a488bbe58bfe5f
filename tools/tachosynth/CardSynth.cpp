/*
 * Builds a synthetic first-generation card file from seeded pseudo-random data and signs the
 * elementary files that need it. Generator, a SynthRandom seeded from the options, produces the
 * bytes of each elementary file. The CardSynth constructor calls its methods in a fixed order,
 * signs the chosen files with the TestPki key of the card's equipment type, and keeps them in
 * efs_. File() then lays each one out as an entry of file id, type (0 for data, 1 for signature),
 * declared length and content. Every generator method draws from the one random sequence, so
 * reordering or adding calls changes all later bytes for a given seed.
 */
#include "CardSynth.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FieldWriter.h"
#include "SynthRandom.h"
#include "card/CardEntry.h"

namespace tachosynth {
namespace {

namespace Fid = VYTachoData::CardFid;

// Seconds per day, used to step all written times day by day from firstDay.
constexpr std::uint32_t kDay = 86400;

// Capacities by card type (Annex 1B ranges, middle to upper values).
struct Capacities {
    int eventsPerType, faultsPerType;
    std::size_t activityLength, vehicles, places, calibrations, controlActivities;
};

// Workshop cards get the small defaults and all other kinds the large ones. An option left at zero
// keeps its default, and any non-zero option replaces it: vehicleRecords 20 gives a driver card 20
// vehicle slots instead of 84.
Capacities CapacitiesOf(const CardSynthOptions& o) {
    Capacities c = o.kind == CardKind::Workshop ? Capacities{3, 6, 492, 8, 8, 88, 0}
                                                 : Capacities{12, 24, 13776, 84, 112, 0, 230};
    auto take = [](std::size_t& field, std::size_t wanted) {
        if (wanted) field = wanted;
    };
    take(c.activityLength, o.activityStructureLength);
    take(c.vehicles, o.vehicleRecords);
    take(c.places, o.placeRecords);
    take(c.calibrations, o.calibrationRecords);
    take(c.controlActivities, o.controlActivityRecords);
    return c;
}

// Picks the equipment type whose key signs the files and whose certificate is stored; a value
// outside the four kinds throws.
Equipment EquipmentOf(CardKind kind) {
    switch (kind) {
        case CardKind::Driver: return Equipment::DriverCard;
        case CardKind::Workshop: return Equipment::WorkshopCard;
        case CardKind::Control: return Equipment::ControlCard;
        case CardKind::Company: return Equipment::CompanyCard;
    }
    throw std::invalid_argument("unknown card kind");
}

// Every member is public because the CardSynth constructor reads cap_ and calls Cyclic and Digits
// directly.
class Generator : public SynthRandom {
public:
    explicit Generator(const CardSynthOptions& o) : SynthRandom(o.seed), o_(o), cap_(CapacitiesOf(o)) {}

    // How many records a cyclic list of capacity n gets written.
    std::size_t Written(std::size_t n) const { return o_.wrap ? n + n / 3 + 1 : n; }
    // Record i falls on day i after firstDay, plus a random offset drawn with bound kDay, so later
    // records carry later days.
    std::uint32_t TimeOfRecord(std::size_t i) { return o_.firstDay + static_cast<std::uint32_t>(i) * kDay + Random(kDay); }
    std::uint8_t Type() const { return static_cast<std::uint8_t>(o_.kind); }

    Bytes Icc() {
        FieldWriter w;
        w.U(Random(6), 1);
        w.U(Random(1u << 24), 4).U(Bcd(1223, 4), 2).U(Type(), 1).U(0x4E, 1);  // ExtendedSerialNumber
        w.Text("e1-" + Digits(5), 8).U(0x22, 1).U(0x01020304, 4).U(0x05, 1).U(0x1234, 2);
        return w.Take();
    }
    Bytes Ic() { return FieldWriter().U(Next(), 4).U(Next(), 4).Take(); }

    // Card type and a two-byte version, then the capacities a reader needs to size the later
    // files. Driver and workshop cards list event, fault, activity, vehicle and place capacities,
    // and workshop cards add calibrations; control and company cards give only the activity record
    // count. These must agree with what EventsOrFaults, DriverActivity and Cyclic actually write.
    Bytes ApplicationIdentification() {
        FieldWriter w;
        w.U(Type(), 1).U(0x0100, 2);
        if (o_.kind == CardKind::Driver || o_.kind == CardKind::Workshop) {
            w.U(static_cast<std::uint32_t>(cap_.eventsPerType), 1).U(static_cast<std::uint32_t>(cap_.faultsPerType), 1);
            w.U(static_cast<std::uint32_t>(cap_.activityLength), 2).U(static_cast<std::uint32_t>(cap_.vehicles), 2);
            w.U(static_cast<std::uint32_t>(cap_.places), 1);
            if (o_.kind == CardKind::Workshop) w.U(static_cast<std::uint32_t>(cap_.calibrations), 1);
        } else {
            w.U(static_cast<std::uint32_t>(cap_.controlActivities), 2);
        }
        return w.Take();
    }

    Bytes Identification() {
        static constexpr std::string_view kPrefix = "DWKC";
        FieldWriter w;
        // kPrefix[Type() - 1] needs the card type value to be 1 to 4; it picks the leading letter
        // of the card number, as ActivityRecord does with the same letters.
        w.U(kGermany, 1).Text(std::string(1, kPrefix[Type() - 1]) + Digits(13) + "00", 16);
        // Issue date is 400 days and validity start 399 days before firstDay; expiry is five
        // 365-day years after it.
        w.Name("Kraftfahrt-Bundesamt").U(o_.firstDay - 400 * kDay, 4).U(o_.firstDay - 399 * kDay, 4);
        w.U(o_.firstDay + 5 * 365 * kDay, 4);
        switch (o_.kind) {
            case CardKind::Driver:
                // The names carry single-byte Latin-1 characters as hex escapes.
                w.Name("M\xFCller").Name("J\xFCrgen").U(0x1975, 2).U(0x06, 1).U(0x15, 1).Text("de", 2);
                break;
            case CardKind::Workshop:
                // The literal is split after \xDF because a hex escape would otherwise also
                // swallow the following e.
                w.Name("Werkstatt Beispiel").Name("Hauptstra\xDF" "e 1, 70565 Stuttgart");
                w.Name("Schmidt").Name("Anna").Text("de", 2);
                break;
            case CardKind::Control:
                w.Name("Polizei Bremen").Name("Am Wall 1, 28195 Bremen").Name("Becker").Name("Tom").Text("de", 2);
                break;
            case CardKind::Company:
                w.Name("Spedition Beispiel GmbH").Name("Hafenstra\xDF" "e 1, 28217 Bremen").Text("de", 2);
                break;
        }
        return w.Take();
    }

    // Writes types × perType slots of 24 bytes, with types numbered firstType, firstType + 1 and
    // so on. The first perType / 2 slots of each type hold records: with 12 per type, slots 0 to 5
    // are filled and 6 to 11 are zero.
    Bytes EventsOrFaults(int types, int perType, std::uint8_t firstType) {
        FieldWriter w;
        for (int t = 0; t < types; ++t)
            for (int i = 0; i < perType; ++i) {
                if (i >= perType / 2) {  // the rest of each type's slots stay empty
                    w.Zeros(24);
                    continue;
                }
                // Begins fall within the first 30 days, and each end lies less than an hour after
                // its begin.
                const std::uint32_t begin = TimeOfRecord(Random(30));
                w.U(static_cast<std::uint32_t>(firstType + t), 1).U(begin, 4).U(begin + Random(3600), 4);
                w.Registration("HB-VY " + Digits(3));
            }
        return w.Take();
    }

    // Day records written one after the other into the ring, wrapping at its
    // end; the oldest pointer names the oldest record still whole.
    Bytes DriverActivity(std::vector<std::uint32_t>& days) {
        // With wrapping, up to a third more bytes are written than the ring holds, so older
        // records get overwritten. days receives the midnight of each record that is still whole,
        // oldest first.
        const std::size_t size = cap_.activityLength;
        Bytes ring(size, 0);
        struct Placed {
            std::size_t at, length;
            std::uint32_t day;
        };
        std::vector<Placed> placed;
        std::size_t position = 0, previousLength = 0, filled = 0;
        std::uint32_t counter = 9990 + Random(5);  // runs through 9999 to 0000
        for (std::size_t day = 0;; ++day) {
            // 8 to 47 changes, so a record takes 28 to 106 bytes: a 12-byte header plus two bytes
            // per change.
            const std::size_t changes = 8 + Random(40);
            const std::size_t length = 12 + 2 * changes;
            // Stops before the first record that would pass the limit; a 492-byte ring with
            // wrapping has a limit of 492 + 164 = 656 bytes.
            if (filled + length > (o_.wrap ? size + size / 3 : size)) break;
            FieldWriter r;
            const std::uint32_t midnight = o_.firstDay + static_cast<std::uint32_t>(day) * kDay;
            // Each header starts with the previous record's length, which lets a reader walk back
            // from the newest record.
            r.U(static_cast<std::uint32_t>(previousLength), 2).U(static_cast<std::uint32_t>(length), 2);
            r.U(midnight, 4).U(Bcd(counter, 4), 2).U(Random(900), 2);
            for (std::size_t i = 0, minute = 0; i < changes; ++i, minute += Random(1440 / changes))
                r.U(static_cast<std::uint32_t>((Random(8) << 13) | (Random(4) << 11) | std::min<std::size_t>(minute, 1439)), 2);
            const Bytes record = r.Take();
            // The copy runs modulo the ring size, so a record may be split across the end of the
            // ring.
            for (std::size_t i = 0; i < record.size(); ++i) ring[(position + i) % size] = record[i];
            placed.push_back({position, length, midnight});
            position = (position + length) % size;
            previousLength = length;
            filled += length;
            counter = (counter + 1) % 10000;
        }
        // Reached when the first day's record alone passes the limit.
        if (placed.empty()) throw std::invalid_argument("activity buffer too small for a day record");
        // The records still whole: counting back from the newest while they fit.
        std::size_t first = placed.size(), bytes = 0;
        while (first > 0 && bytes + placed[first - 1].length <= size) bytes += placed[--first].length;
        // The count-back stops at the first record that would push the total past the ring size,
        // since part of it was overwritten. Without wrapping every record stays whole and first is
        // 0.
        const Placed& oldest = placed[first];
        // The oldest record has no predecessor: its previous length is 0.
        ring[oldest.at] = ring[(oldest.at + 1) % size] = 0;
        for (std::size_t i = first; i < placed.size(); ++i) days.push_back(placed[i].day);
        // The oldest and newest record offsets, two bytes each, followed by the whole ring.
        return FieldWriter().U(static_cast<std::uint32_t>(oldest.at), 2).U(static_cast<std::uint32_t>(placed.back().at), 2)
            .Append(ring).Take();
    }

    // A cyclic list: pointer to the newest record, then capacity slots, of
    // which the ones never written stay zero.
    template <class Record>
    Bytes Cyclic(int pointerWidth, std::size_t capacity, std::size_t width, Record&& record) {
        // Unused slots stay zero; record(i) must return exactly width bytes or every later slot
        // shifts.
        std::vector<Bytes> slots(capacity, Bytes(width, 0));
        const std::size_t written = Written(capacity);
        // Record i goes to slot i mod capacity, so with wrapping the later records overwrite the
        // earliest ones.
        for (std::size_t i = 0; i < written; ++i) slots[i % capacity] = record(i);
        FieldWriter w;
        // The pointer names the newest record's slot: 84 slots with wrapping get 113 records, and
        // (113 - 1) mod 84 = 28.
        w.U(static_cast<std::uint32_t>((written - 1) % capacity), pointerWidth);
        for (const Bytes& slot : slots) w.Append(slot);
        return w.Take();
    }

    // Odometer begin and end are 300 apart, first and last use eight hours apart; a BCD counter of
    // i mod 10000 ends the record.
    Bytes VehiclesUsed() {
        return Cyclic(2, cap_.vehicles, 31, [this](std::size_t i) {
            const std::uint32_t odometer = 100000 + static_cast<std::uint32_t>(i) * 500, first = TimeOfRecord(i);
            return FieldWriter().U(odometer, 3).U(odometer + 300, 3).U(first, 4).U(first + 28800, 4)
                .Registration("B-VY " + std::to_string(i)).U(Bcd(static_cast<std::uint32_t>(i % 10000), 4), 2).Take();
        });
    }

    // Two records per day: i / 2 gives the day, and i % 2 alternates the flag byte. The odometer
    // climbs 250 per record.
    Bytes Places() {
        return Cyclic(1, cap_.places, 10, [this](std::size_t i) {
            return FieldWriter().U(TimeOfRecord(i / 2), 4).U(static_cast<std::uint32_t>(i % 2), 1).U(kGermany, 1)
                .U(Random(16), 1).U(100000 + static_cast<std::uint32_t>(i) * 250, 3).Take();
        });
    }

    Bytes CurrentUse() { return FieldWriter().U(TimeOfRecord(0), 4).Registration("HB-VY 1").Take(); }

    // The 46-byte control / company activity layout.
    Bytes ActivityRecord(std::uint8_t type, std::size_t i, std::uint8_t cardType) {
        // The download period covers the 28 days before the record time, ending at it.
        const std::uint32_t at = TimeOfRecord(i);
        return FieldWriter().U(type, 1).U(at, 4).CardNumber(cardType, std::string(1, "DWKC"[cardType - 1]) + Digits(13) + "00")
            .Registration("HB-VY " + Digits(3)).U(at - 28 * kDay, 4).U(at, 4).Take();
    }

    // 56 slots of 5 bytes. The first four hold a time and a condition value alternating 1 and 2;
    // the rest are zero.
    Bytes SpecificConditions() {
        FieldWriter w;
        for (int i = 0; i < 56; ++i) {
            if (i < 4)
                w.U(TimeOfRecord(static_cast<std::size_t>(i)), 4).U(1 + static_cast<std::uint32_t>(i % 2), 1);
            else
                w.Zeros(5);
        }
        return w.Take();
    }

    Bytes Calibrations() {
        const std::size_t written = Written(cap_.calibrations);
        FieldWriter w;
        // A two-byte count of all calibrations ever written precedes the list. With 88 slots and
        // wrapping the count is 118, only 88 remain, and the pointer is 117 mod 88 = 29.
        w.U(static_cast<std::uint32_t>(written), 2);
        Bytes list = Cyclic(1, cap_.calibrations, 105, [this](std::size_t i) {
            const std::uint32_t at = TimeOfRecord(i);
            return FieldWriter().U(1 + Random(4), 1).Text("WVY" + Digits(14), 17).Registration("S-VY " + Digits(3))
                .U(8000 + Random(100), 2).U(8000 + Random(100), 2).U(3200 + Random(100), 2).Text("315/70 R 22.5", 15)
                .U(90, 1).U(100000 + static_cast<std::uint32_t>(i), 3).U(100000 + static_cast<std::uint32_t>(i), 3)
                .U(at - 60, 4).U(at, 4).U(at + 2 * 365 * kDay, 4).Text("VY1381." + Digits(9), 16)
                .U(Random(1u << 24), 4).U(Bcd(1223, 4), 2).U(0x0C, 1).U(0x4E, 1)
                .U(Random(1u << 24), 4).U(Bcd(1123, 4), 2).U(0x06, 1).U(0x4E, 1).Take();
        });
        return w.Append(list).Take();
    }

    const CardSynthOptions& o_;
    Capacities cap_;
};

}  // namespace

// Generator keeps a reference to this by-value options parameter, so g must not outlive the
// constructor.
CardSynth::CardSynth(const TestPki& pki, CardSynthOptions options) : overstatedLengths_(options.overstatedLengths) {
    Generator g(options);
    const Equipment equipment = EquipmentOf(options.kind);
    // A signature covers the exact bytes stored. Unsigned files keep an empty signature, and
    // File() skips the signature entry for them.
    auto add = [&](std::uint16_t fid, Bytes data, bool isSigned) {
        Bytes signature = isSigned ? pki.Sign(equipment, data) : Bytes();
        efs_.push_back({fid, std::move(data), std::move(signature)});
    };
    // Files are stored, and later written, in this order, which also fixes the order of the random
    // draws.
    add(Fid::Icc, g.Icc(), false);
    add(Fid::Ic, g.Ic(), false);
    add(Fid::ApplicationIdentification, g.ApplicationIdentification(), true);
    add(Fid::CardCertificate, pki.EquipmentCertificate(equipment), false);
    add(Fid::CaCertificate, pki.MemberStateCertificate(), false);
    add(Fid::Identification, g.Identification(), true);
    switch (options.kind) {
        case CardKind::Driver:
        case CardKind::Workshop: {
            const bool driver = options.kind == CardKind::Driver;
            if (driver) {
                // The last download is dated one day before firstDay.
                add(Fid::CardDownload, FieldWriter().U(options.firstDay - kDay, 4).Take(), true);
                add(Fid::DrivingLicenceInfo,
                    FieldWriter().Name("Landratsamt Esslingen").U(kGermany, 1).Text("B072RRE2" + g.Digits(8), 16).Take(), true);
            } else {
                add(Fid::CalibrationsSinceDownload, FieldWriter().U(3, 2).Take(), true);
                add(Fid::Calibration, g.Calibrations(), true);
            }
            // Six event types from 0x01 and two fault types from 0x31, each with the per-type
            // capacity announced in ApplicationIdentification.
            add(Fid::EventsData, g.EventsOrFaults(6, g.cap_.eventsPerType, 0x01), true);
            add(Fid::FaultsData, g.EventsOrFaults(2, g.cap_.faultsPerType, 0x31), true);
            add(Fid::DriverActivityData, g.DriverActivity(activityDays_), true);
            add(Fid::VehiclesUsed, g.VehiclesUsed(), true);
            add(Fid::Places, g.Places(), true);
            add(Fid::CurrentUsage, g.CurrentUse(), true);
            // A single record at index 3 that names a control card (type 3).
            add(Fid::ControlActivityData, g.ActivityRecord(0xC0, 3, 3), true);
            add(Fid::SpecificConditions, g.SpecificConditions(), true);
            break;
        }
        case CardKind::Control:
            // Control cards alternate record types 0x80 and 0xC0, and company cards cycle types 1
            // to 4. Both name driver cards (type 1) and use the control activity capacity.
            add(Fid::ControllerActivityData,
                g.Cyclic(2, g.cap_.controlActivities, 46, [&g](std::size_t i) { return g.ActivityRecord(0x80 | (i % 2 ? 0x40 : 0), i, 1); }),
                true);
            break;
        case CardKind::Company:
            add(Fid::CompanyActivityData,
                g.Cyclic(2, g.cap_.controlActivities, 46, [&g](std::size_t i) {
                    return g.ActivityRecord(static_cast<std::uint8_t>(1 + i % 4), i, 1);
                }),
                true);
            break;
    }
}

// Two-byte file id, one-byte type and two-byte declared length, then the content unchanged, whose
// real size may differ from the declared one.
Bytes CardSynth::Entry(std::uint16_t fid, std::uint8_t type, ByteView content, std::size_t declaredLength) {
    FieldWriter w;
    return w.U(fid, 2).U(type, 1).U(static_cast<std::uint32_t>(declaredLength), 2).Append(content).Take();
}

Bytes CardSynth::File() const {
    Bytes file;
    for (const EF& ef : efs_) {
        std::size_t declared = ef.data.size();
        // Only where readers correct it again.
        if (overstatedLengths_ && VYTachoData::CorrectedLength(ef.fid, declared + 1) == declared) ++declared;
        const Bytes data = Entry(ef.fid, 0, ef.data, declared);
        file.insert(file.end(), data.begin(), data.end());
        // The signature entry follows its data entry, with type 1 and its true length.
        if (ef.signature.empty()) continue;
        const Bytes signature = Entry(ef.fid, 1, ef.signature, ef.signature.size());
        file.insert(file.end(), signature.begin(), signature.end());
    }
    return file;
}

}  // namespace tachosynth
