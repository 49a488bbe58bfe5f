/*
 * Turns a FleetPlan into driver card files and VU downloads that agree: the same shifts, odometer
 * readings, registrations and card numbers appear on both sides. A card file starts from a
 * CardSynth base whose EFs are partly replaced and re-signed. A VU file assembles its overview and
 * per-day activity blocks here and takes the remaining blocks from a one-day VuSynth run. Every
 * timestamp is the plan's firstDay plus a day number and a minute. WriteFleet calls both builders
 * for each planned download and records in fleet.json the overdue items and gaps a reader should
 * find.
 */
#include "FleetSynth.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "CardSynth.h"
#include "FieldWriter.h"
#include "VuSynth.h"
#include "card/CardEntry.h"

namespace tachosynth {

namespace {

namespace Fid = VYTachoData::CardFid;
// Timestamps are 32-bit seconds, so Time adds firstDay, day * 86400 and minute * 60 in unsigned
// arithmetic.
constexpr std::uint32_t kDay = 86400;

// Activity change words: slot, crew, card status (1: not inserted), activity, minute.
enum : std::uint32_t { kRest = 0, kWork = 2, kDriving = 3 };
// Bit 13 set means no card is inserted, the activity takes bits 11 and 12, and the minute of the
// day takes the low 11 bits (up to 2047, enough for 1439). Example: Change(false, kDriving, 300)
// is 3 << 11 | 300 = 6444. Bit 15 is left for the caller.
std::uint32_t Change(bool cardOut, std::uint32_t activity, int minute) {
    return (cardOut ? 1u << 13 : 0u) | activity << 11 | static_cast<std::uint32_t>(minute);
}

// The changes of one working day as both the card and the VU's driver slot record them.
void ShiftChanges(const Shift& s, std::vector<std::uint32_t>& words) {
    // Each word marks the minute its activity starts, so t advances by the length of the phase
    // before. A shift beginning at 300 with drive1 200 gives rest at 500 and driving again at 545.
    // The last word withdraws the card at End().
    int t = s.begin;
    words.push_back(Change(false, kDriving, t));
    words.push_back(Change(false, kRest, t += s.drive1));
    words.push_back(Change(false, kDriving, t += s.breakLength));
    words.push_back(Change(false, kWork, t += s.drive2));
    words.push_back(Change(true, kRest, t += s.work));
}

std::uint32_t Time(const FleetPlan& plan, std::int64_t day, int minute = 0) {
    return plan.Options().firstDay + static_cast<std::uint32_t>(day) * kDay + static_cast<std::uint32_t>(minute) * 60;
}

// A fixed five years of 365 days, used both in the card's identification EF and in the VU's
// records of the card, so the two sides match.
std::uint32_t CardExpiry(const FleetPlan& plan) { return plan.Options().firstDay + 5 * 365 * kDay; }

// Moves the writer's bytes out, leaving the writer empty. The signature covers the bytes from
// offset from to the end and is appended after them.
Bytes Signed(const TestPki& pki, Equipment equipment, FieldWriter& w, std::size_t from) {
    Bytes data = w.Take();
    const Bytes signature = pki.Sign(equipment, ByteView(data).subspan(from));
    data.insert(data.end(), signature.begin(), signature.end());
    return data;
}

}  // namespace

Bytes FleetCardFile(const FleetPlan& plan, const TestPki& pki, int d, std::int64_t day) {
    const FleetDriver& driver = plan.Drivers()[static_cast<std::size_t>(d)];
    const FleetVehicle& vehicle = plan.Vehicles()[static_cast<std::size_t>(driver.vehicle)];
    // The window is kCardHistoryDays ending on the download day, clipped at day 0; a download on
    // day 100 holds days 45 to 100. Only working days get records.
    const std::int64_t first = std::max<std::int64_t>(0, day - FleetPlan::kCardHistoryDays + 1);
    std::vector<std::int64_t> days;
    for (std::int64_t k = first; k <= day; ++k)
        if (plan.Works(d, k)) days.push_back(k);

    // Day records one after the other from the start of the buffer.
    FieldWriter ring;
    // previous is the length of the record before (0 for the first record), newest is the offset
    // of the last record written, and at is the offset of the next one.
    std::size_t previous = 0, newest = 0, at = 0;
    // The presence counter starts at the window's first day number and is stored as four BCD
    // digits, so it wraps after 9999.
    std::uint32_t counter = static_cast<std::uint32_t>(first);
    FieldWriter vehicles, places;
    std::size_t vehicleRecords = 0, placeRecords = 0;
    for (std::int64_t k : days) {
        const Shift s = plan.ShiftOf(d, k);
        std::vector<std::uint32_t> words{Change(true, kRest, 0)};
        ShiftChanges(s, words);
        // A 12-byte header (previous length, own length, date, counter, distance) plus two bytes
        // per change. With the leading card-out word and the five shift words, every record is 24
        // bytes.
        const std::size_t length = 12 + 2 * words.size();
        ring.U(static_cast<std::uint32_t>(previous), 2).U(static_cast<std::uint32_t>(length), 2).U(Time(plan, k), 4);
        // The distance field is the driving minutes, because the plan counts one kilometre per
        // minute of driving.
        ring.U(Bcd(counter++ % 10000, 4), 2).U(static_cast<std::uint32_t>(s.Driving()), 2);
        for (std::uint32_t w : words) ring.U(w, 2);
        newest = at;
        at += length;
        previous = length;
        // This is the odometer where this driver's shift starts, so a late-shift driver begins
        // where the early shift on the same vehicle ended. The 31-byte vehicle record and the two
        // 10-byte place records reuse these readings, which the VU file also uses.
        const std::uint32_t odometer = plan.OdometerAtShift(d, k);
        vehicles.U(odometer, 3).U(odometer + static_cast<std::uint32_t>(s.Driving()), 3).U(Time(plan, k, s.begin), 4)
            .U(Time(plan, k, s.End()), 4).Registration(vehicle.registration).U(Bcd(static_cast<std::uint32_t>(k % 10000), 4), 2);
        places.U(Time(plan, k, s.begin), 4).U(0, 1).U(kGermany, 1).U(0, 1).U(odometer, 3);
        places.U(Time(plan, k, s.End()), 4).U(1, 1).U(kGermany, 1).U(0, 1).U(odometer + static_cast<std::uint32_t>(s.Driving()), 3);
        ++vehicleRecords;
        placeRecords += 2;
    }
    // The 56-day window gives at most 56 vehicle records, 112 place records and 1344 ring bytes,
    // so the ring size stays at kMinRing.
    constexpr std::size_t kVehicleSlots = 84, kPlaceSlots = 112, kMinRing = 5544;
    if (vehicleRecords > kVehicleSlots || placeRecords > kPlaceSlots) throw std::logic_error("card history longer than its lists");
    const Bytes records = ring.Take();
    const std::size_t ringSize = std::max(kMinRing, records.size());

    CardSynthOptions o;
    // The seed differs per driver, so the base EFs that are not replaced below differ between
    // cards. The list sizes are set to the slot counts that cyclic pads to.
    o.seed = static_cast<std::uint32_t>(d) + 1;
    o.firstDay = Time(plan, first);
    o.wrap = false;
    o.activityStructureLength = ringSize;
    o.vehicleRecords = kVehicleSlots;
    o.placeRecords = kPlaceSlots;
    const CardSynth base(pki, o);

    // Pads a record list to its full slot count with zeros and puts the index of the newest record
    // in front, in pointerWidth bytes: records - 1, or 0 for an empty list.
    auto cyclic = [](FieldWriter& list, std::size_t records, std::size_t slots, std::size_t width, int pointerWidth) {
        Bytes data = list.Take();
        data.resize(slots * width, 0);
        return FieldWriter().U(static_cast<std::uint32_t>(records ? records - 1 : 0), pointerWidth).Append(data).Take();
    };
    // When the driver worked no day in the window, the download day's shift supplies the
    // current-usage time.
    const Shift last = plan.ShiftOf(d, days.empty() ? day : days.back());
    std::vector<std::pair<std::uint16_t, Bytes>> replaced = {
        {Fid::Identification,
         FieldWriter().U(kGermany, 1).Text(driver.cardNumber, 16).Name("Kraftfahrt-Bundesamt").U(o.firstDay - 400 * kDay, 4)
             .U(o.firstDay - 399 * kDay, 4).U(CardExpiry(plan), 4).Name(driver.surname).Name(driver.firstNames)
             .U(0x1980, 2).U(0x01, 1).U(0x15, 1).Text("de", 2).Take()},
        {Fid::CardDownload, FieldWriter().U(Time(plan, day, FleetPlan::kDownloadMinute), 4).Take()},
        {Fid::DriverActivityData, [&] {
             // Records start at the buffer's beginning and never wrap, so the oldest pointer is 0
             // and the newest points at the last record's offset.
             Bytes buffer = records;
             buffer.resize(ringSize, 0);
             return FieldWriter().U(0, 2).U(static_cast<std::uint32_t>(newest), 2).Append(buffer).Take();
         }()},
        {Fid::VehiclesUsed, cyclic(vehicles, vehicleRecords, kVehicleSlots, 31, 2)},
        {Fid::Places, cyclic(places, placeRecords, kPlaceSlots, 10, 1)},
        {Fid::CurrentUsage, FieldWriter().U(Time(plan, days.empty() ? day : days.back(), last.begin), 4).Registration(vehicle.registration).Take()},
    };
    // Keeps the base's EF order and replaces data only for the FIDs listed above. An EF is signed
    // only if its base EF had a signature; the signature is recomputed with the driver-card key
    // over the final data, because replaced contents no longer match the base signature.
    Bytes file;
    for (const CardSynth::EF& ef : base.EFs()) {
        const auto it = std::find_if(replaced.begin(), replaced.end(), [&](const auto& r) { return r.first == ef.fid; });
        const Bytes& data = it == replaced.end() ? ef.data : it->second;
        const Bytes signature = ef.signature.empty() ? Bytes() : pki.Sign(Equipment::DriverCard, data);
        // The second argument is 0 for the data entry and 1 for its signature entry.
        const Bytes entry = CardSynth::Entry(ef.fid, 0, data, data.size());
        file.insert(file.end(), entry.begin(), entry.end());
        if (signature.empty()) continue;
        const Bytes signatureEntry = CardSynth::Entry(ef.fid, 1, signature, signature.size());
        file.insert(file.end(), signatureEntry.begin(), signatureEntry.end());
    }
    return file;
}

Bytes FleetVuFile(const FleetPlan& plan, const TestPki& pki, int v, std::size_t n) {
    const FleetVehicle& vehicle = plan.Vehicles()[static_cast<std::size_t>(v)];
    // firstDays[n] is the previous download's day (0 for the first download), 10 days later for
    // the gap vehicle's second download. The file covers every day from first to day inclusive.
    const std::int64_t day = vehicle.downloads[n], first = vehicle.firstDays[n];
    const std::uint32_t now = Time(plan, day, FleetPlan::kDownloadMinute);
    // Events, speed and technical data of the unit from the VU generator.
    VuSynthOptions o;
    o.seed = static_cast<std::uint32_t>(v) + 1;
    // The generator runs for the single download day with every activity source off. Only its
    // later blocks are kept, because the activity blocks are built below.
    o.days = 1;
    o.firstDay = Time(plan, day);
    o.cardInsertions = 0;
    o.activityChanges = 1;
    o.places = 0;
    o.specificConditions = 0;
    o.manufacturerBlocks = false;
    const std::vector<Bytes> generated = VuSynth(pki, o).Blocks();

    std::vector<Bytes> blocks;
    FieldWriter overview;
    // The overview starts with two tag bytes followed by the member-state and VU certificates.
    overview.U(0x76, 1).U(0x01, 1).Append(pki.MemberStateCertificate()).Append(pki.EquipmentCertificate(Equipment::Vu));
    overview.Text(vehicle.vin, 17).Registration(vehicle.registration);
    // The held period runs from midnight of the first held day to the download time.
    overview.U(now, 4).U(Time(plan, first), 4).U(now, 4).U(0x00, 1);  // no card inserted at the download
    overview.U(now, 4).CardNumber(4, "C0000000000100" "00").Name("Spedition Fleet GmbH");
    overview.U(0, 1).U(0, 1);  // no company locks, no controls
    // The signature starts after the two tag bytes and both certificates. Each certificate is 128
    // + 58 + 8 = 194 bytes (see Certify), so the offset is 2 + 2 * 194 = 390.
    blocks.push_back(Signed(pki, Equipment::Vu, overview, 2 + 2 * 194));

    // One activity block per calendar day, weekends included. On a day when nobody works, the
    // session list is empty.
    for (std::int64_t k = first; k <= day; ++k) {
        const std::uint32_t odometer = plan.OdometerAt(v, k);
        struct Session {
            int d;
            Shift s;
        };
        std::vector<Session> sessions;
        for (int d = 0; d < static_cast<int>(plan.Drivers().size()); ++d)
            if (plan.Drivers()[static_cast<std::size_t>(d)].vehicle == v && plan.Works(d, k)) sessions.push_back({d, plan.ShiftOf(d, k)});
        // The early shift comes first, so the running km hands the early shift's end odometer to
        // the late shift, as OdometerAtShift does for card files.
        std::sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) { return a.s.begin < b.s.begin; });
        FieldWriter w;
        w.U(0x76, 1).U(0x02, 1).U(Time(plan, k), 4).U(odometer, 3);
        w.U(static_cast<std::uint32_t>(sessions.size()), 2);
        std::uint32_t km = odometer;
        for (const Session& session : sessions) {
            const FleetDriver& driver = plan.Drivers()[static_cast<std::size_t>(session.d)];
            w.Name(driver.surname).Name(driver.firstNames).CardNumber(1, driver.cardNumber).U(CardExpiry(plan), 4);
            w.U(Time(plan, k, session.s.begin), 4).U(km, 3).U(0, 1);
            km += static_cast<std::uint32_t>(session.s.Driving());
            w.U(Time(plan, k, session.s.End()), 4).U(km, 3);
            w.Zeros(15).U(0, 4).U(0, 1);  // no previous vehicle known, no manual input
        }
        std::vector<std::uint32_t> words{Change(true, kRest, 0)};
        for (const Session& session : sessions) ShiftChanges(session.s, words);
        // Bit 15 selects the co-driver slot; its single word says no card is inserted from
        // midnight.
        words.push_back(1u << 15 | Change(true, kRest, 0));  // co-driver slot: empty all day
        w.U(static_cast<std::uint32_t>(words.size()), 2);
        for (std::uint32_t word : words) w.U(word, 2);
        // Two place records per session, one at its begin and one at its end, using the same
        // running odometer as the sessions above.
        w.U(static_cast<std::uint32_t>(2 * sessions.size()), 1);
        km = odometer;
        for (const Session& session : sessions) {
            const FleetDriver& driver = plan.Drivers()[static_cast<std::size_t>(session.d)];
            w.CardNumber(1, driver.cardNumber).U(Time(plan, k, session.s.begin), 4).U(0, 1).U(kGermany, 1).U(0, 1).U(km, 3);
            km += static_cast<std::uint32_t>(session.s.Driving());
            w.CardNumber(1, driver.cardNumber).U(Time(plan, k, session.s.End()), 4).U(1, 1).U(kGermany, 1).U(0, 1).U(km, 3);
        }
        w.U(0, 2);  // no specific conditions
        // Daily blocks are signed from offset 2, just after their tag bytes.
        blocks.push_back(Signed(pki, Equipment::Vu, w, 2));
    }
    // 03, 04 and 05 follow the generator's single day.
    for (const Bytes& block : generated)
        if (block.size() > 1 && block[1] >= 0x03) blocks.push_back(block);
    // Block order is the overview, then the daily blocks from oldest to newest, then the generated
    // blocks whose second byte is 0x03 or more.
    return VuSynth::Join(blocks, false);
}

FleetFiles WriteFleet(const FleetPlan& plan, const TestPki& pki, const std::filesystem::path& dir) {
    // Both subdirectories are created up front; write replaces any file of the same name.
    std::filesystem::create_directories(dir / "cards");
    std::filesystem::create_directories(dir / "vus");
    FleetFiles written;
    // The stream is checked after close, so a failed write or flush throws. bytes counts only
    // files written through this lambda.
    auto write = [&](const std::filesystem::path& path, const Bytes& data) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path.string());
        written.bytes += data.size();
    };
    // gmtime_r is the POSIX call. Dates are UTC in YYYY-MM-DD form and are used both in file names
    // and in the JSON.
    auto date = [&](std::int64_t day) {
        const std::time_t t = static_cast<std::time_t>(Time(plan, day));
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
        return std::string(text);
    };
    // "end" is the date of day Days(), the day after the last planned day.
    std::string json = "{\n  \"first_day\": \"" + date(0) + "\",\n  \"end\": \"" + date(plan.Days()) + "\",\n  \"cards\": [\n";
    for (int d = 0; d < static_cast<int>(plan.Drivers().size()); ++d) {
        const FleetDriver& driver = plan.Drivers()[static_cast<std::size_t>(d)];
        for (std::int64_t day : driver.downloads) {
            write(dir / "cards" / ("C_" + date(day) + "_" + driver.cardNumber + ".ddd"), FleetCardFile(plan, pki, d, day));
            ++written.cards;
        }
        // downloads.back() needs a download; the plan always makes one. Overdue cards need at
        // least 150 days, which leaves room until day 105 for a first download by day 28.
        json += std::string(d ? ",\n" : "") + "    {\"card\": \"" + driver.cardNumber + "\", \"name\": \"" + driver.surname + ", " +
                driver.firstNames + "\", \"vehicle\": \"" + plan.Vehicles()[static_cast<std::size_t>(driver.vehicle)].vin +
                "\", \"downloads\": " + std::to_string(driver.downloads.size()) + ", \"last_download\": \"" +
                date(driver.downloads.back()) + "\", \"overdue\": " + (d == plan.overdueDriver ? "true" : "false") + "}";
    }
    json += "\n  ],\n  \"vehicles\": [\n";
    for (int v = 0; v < static_cast<int>(plan.Vehicles().size()); ++v) {
        const FleetVehicle& vehicle = plan.Vehicles()[static_cast<std::size_t>(v)];
        for (std::size_t n = 0; n < vehicle.downloads.size(); ++n) {
            write(dir / "vus" / ("V_" + date(vehicle.downloads[n]) + "_" + vehicle.vin + ".ddd"), FleetVuFile(plan, pki, v, n));
            ++written.vus;
        }
        json += std::string(v ? ",\n" : "") + "    {\"vin\": \"" + vehicle.vin + "\", \"registration\": \"" + vehicle.registration +
                "\", \"downloads\": " + std::to_string(vehicle.downloads.size()) + ", \"last_download\": \"" +
                date(vehicle.downloads.back()) + "\", \"overdue\": " + (v == plan.overdueVehicle ? "true" : "false") + "}";
    }
    json += "\n  ],\n  \"gaps\": [";
    std::string gaps;
    if (plan.gapDriver >= 0) {
        // The card download after the long interval holds its last 56 days only.
        const FleetDriver& driver = plan.Drivers()[static_cast<std::size_t>(plan.gapDriver)];
        // With at least five months, the gap driver always reaches download index 2. Example:
        // before 50, after 120 gives a window start of 65, so the reported gap runs from day 50 to
        // day 64, or later if 65 is a day off.
        const std::int64_t before = driver.downloads[1], after = driver.downloads[2];
        std::int64_t firstHeld = after - FleetPlan::kCardHistoryDays + 1;
        while (!plan.Works(plan.gapDriver, firstHeld)) ++firstHeld;
        gaps += "\n    {\"kind\": \"card\", \"id\": \"" + driver.cardNumber + "\", \"from\": \"" + date(before) + "\", \"to\": \"" +
                date(firstHeld - 1) + "\"}";
    }
    if (plan.gapVehicle >= 0) {
        const FleetVehicle& vehicle = plan.Vehicles()[static_cast<std::size_t>(plan.gapVehicle)];
        // The gap vehicle's second download starts 10 days after its first download day, so the
        // reported gap is downloads[0] to downloads[0] + 9.
        gaps += std::string(gaps.empty() ? "" : ",") + "\n    {\"kind\": \"vu\", \"id\": \"" + vehicle.vin + "\", \"from\": \"" +
                date(vehicle.downloads[0]) + "\", \"to\": \"" + date(vehicle.firstDays[1] - 1) + "\"}";
    }
    json += gaps + "\n  ]\n}\n";
    // fleet.json is written last and is not counted in bytes.
    std::ofstream(dir / "fleet.json") << json;
    return written;
}

}  // namespace tachosynth
