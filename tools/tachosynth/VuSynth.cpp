/*
 * Writes first-generation VU download blocks field by field with FieldWriter. Generator emits the
 * overview, one activity block per day, events and faults, detailed speed and technical data.
 * Unless turned off, it then adds the manufacturer blocks 11h to 15h. Every standard block, and
 * the manufacturer blocks 11h, 13h and 14h, ends with a VU signature over its bytes from a given
 * offset, while 12h and 15h stay unsigned. Check runs first, so every count fits the field
 * carrying it. Join concatenates the blocks and adds a 4-byte length prefix to every block when
 * asked, and to the signed manufacturer blocks always.
 */
#include "VuSynth.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FieldWriter.h"
#include "SynthRandom.h"

namespace tachosynth {
namespace {

constexpr std::uint32_t kDay = 86400;

// A block starts with 76h and its TREP number.
FieldWriter Block(std::uint8_t trep) {
    FieldWriter w;
    w.U(0x76, 1).U(trep, 1);
    return w;
}

class Generator : SynthRandom {
public:
    Generator(const TestPki& pki, const VuSynthOptions& o) : SynthRandom(o.seed), pki_(pki), o_(o) {}

    std::vector<Bytes> Blocks() {
        std::vector<Bytes> blocks;
        blocks.push_back(Overview());
        for (int day = 0; day < o_.days; ++day) blocks.push_back(Activity(day));
        blocks.push_back(EventsAndFaults());
        blocks.push_back(DetailedSpeed());
        blocks.push_back(TechnicalData());
        if (o_.manufacturerBlocks) {
            blocks.push_back(Histogram(0x11));
            blocks.push_back(HighResolutionSpeed());
            blocks.push_back(Histogram(0x13));
            blocks.push_back(D1D2());
            blocks.push_back(Trep15());
        }
        return blocks;
    }

private:
    std::uint32_t End() const { return o_.firstDay + static_cast<std::uint32_t>(std::max(o_.days, 1)) * kDay; }
    // A uniform time in [firstDay, End).
    std::uint32_t TimeInRange() { return o_.firstDay + Random(End() - o_.firstDay); }
    std::string DriverCard() { return "DF" + Digits(12) + "00"; }
    // Card expiry dates in VU records are times: the last second of a day five years on.
    std::uint32_t CardExpiry() const { return o_.firstDay + 1826 * kDay - 1; }

    // Signature over block[from, end) appended.
    Bytes Signed(FieldWriter& w, std::size_t from) {
        // The signature is taken over the written bytes from the offset on, then appended after
        // them; the offset counts from the 76h byte.
        Bytes data = w.Take();
        const Bytes signature = pki_.Sign(Equipment::Vu, ByteView(data).subspan(from));
        data.insert(data.end(), signature.begin(), signature.end());
        return data;
    }

    Bytes Overview() {
        FieldWriter w = Block(0x01);
        w.Append(pki_.MemberStateCertificate()).Append(pki_.EquipmentCertificate(Equipment::Vu));
        w.Text("WVY" + Digits(14), 17).Registration("B-VY " + Digits(4));
        // The current time and the end of the downloadable period are both the last second before
        // End.
        w.U(End() - 1, 4).U(o_.firstDay, 4).U(End() - 1, 4);  // current time, downloadable period
        w.U(0x01, 1);                                          // driver card in the driver slot
        w.U(End() - 3600, 4).CardNumber(4, "C" + Digits(13) + "00").Name("Spedition Beispiel GmbH");
        // A one-byte count, then that many entries; Check keeps each such count within its field.
        w.U(static_cast<std::uint32_t>(o_.companyLocks), 1);
        for (int i = 0; i < o_.companyLocks; ++i)
            w.U(o_.firstDay + 600, 4).U(0, 4).Name("Spedition Beispiel GmbH")
                .Name("Hafenstra\xDF" "e 1, 28217 Bremen").CardNumber(4, "C" + Digits(13) + "00");
        w.U(static_cast<std::uint32_t>(o_.controls), 1);
        for (int i = 0; i < o_.controls; ++i) {
            const std::uint32_t at = TimeInRange();
            // Each control is written as type C0h, its time and a control card number. The checked
            // period follows, from firstDay to the control's own time.
            w.U(0xC0, 1).U(at, 4).CardNumber(3, "K" + Digits(13) + "00").U(o_.firstDay, 4).U(at, 4);
        }
        // Skips the 2-byte header and the 388 bytes of two 194-byte spans after it, so the
        // signature starts at offset 390, after the certificates.
        return Signed(w, 2 + 2 * 194);
    }

    Bytes Activity(int day) {
        const std::uint32_t midnight = o_.firstDay + static_cast<std::uint32_t>(day) * kDay;
        const std::uint32_t odometer = 100000 + static_cast<std::uint32_t>(day) * 400;
        FieldWriter w = Block(0x02);
        w.U(midnight, 4).U(odometer, 3);
        w.U(static_cast<std::uint32_t>(o_.cardInsertions), 2);
        for (int i = 0; i < o_.cardInsertions; ++i) {
            // Insertions are spread evenly over the day. Example: 4 insertions come 21600 s apart.
            const std::uint32_t in = midnight + static_cast<std::uint32_t>(i) * (kDay / std::max(o_.cardInsertions, 1));
            w.Name(i % 2 ? "M\xFCller" : "Mustermann").Name(i % 2 ? "J\xFCrgen" : "Erika");
            w.CardNumber(1, DriverCard()).U(CardExpiry(), 4);
            // Each entry records a start one minute into its slot at odometer +10, with a byte
            // alternating 0 and 1. A second time one hour in follows, at odometer +90.
            w.U(in + 60, 4).U(odometer + 10, 3).U(static_cast<std::uint32_t>(i % 2), 1);
            w.U(in + 3600, 4).U(odometer + 90, 3);
            w.Registration("HB-VY " + Digits(3)).U(in - 7200, 4);
            w.U(0, 1);
        }
        w.U(static_cast<std::uint32_t>(o_.activityChanges), 2);
        for (int i = 0; i < o_.activityChanges; ++i) {
            // This runs only when activityChanges is positive, so the division is safe. Example: 3
            // changes give minutes 0, 480 and 960.
            const std::uint32_t minute = static_cast<std::uint32_t>(i) * 1440 / static_cast<std::uint32_t>(o_.activityChanges);
            const std::uint32_t activity = Random(4);
            // Bit 15 is random, bits 14 and 13 are zero, bits 12 and 11 hold an activity from 0 to
            // 3, and the low 11 bits hold the minute. The minute is at most 1439, so it fits.
            w.U((Random(2) << 15) | (0u << 14) | (0u << 13) | (activity << 11) | minute, 2);
        }
        w.U(static_cast<std::uint32_t>(o_.places), 1);
        for (int i = 0; i < o_.places; ++i)
            w.CardNumber(1, DriverCard()).U(midnight + 3600 * static_cast<std::uint32_t>(i + 1), 4)
                .U(static_cast<std::uint32_t>(i % 2), 1).U(1 + Random(51), 1).U(0, 1).U(odometer + 10, 3);
        w.U(static_cast<std::uint32_t>(o_.specificConditions), 2);
        // Specific conditions start at 02:00, one per minute, each with a code from 1 to 3.
        for (int i = 0; i < o_.specificConditions; ++i) w.U(midnight + 7200 + static_cast<std::uint32_t>(i) * 60, 4).U(1 + Random(3), 1);
        return Signed(w, 2);
    }

    void EventFault(FieldWriter& w, std::uint32_t type) {
        const std::uint32_t begin = TimeInRange();
        // The end comes 60 s to about an hour after the begin.
        w.U(type, 1).U(Random(8), 1).U(begin, 4).U(begin + 60 + Random(3600), 4);
        // Two card slots, each written as a card number followed by 18 zero bytes.
        w.CardNumber(1, DriverCard()).Zeros(18).CardNumber(1, DriverCard()).Zeros(18);
    }

    Bytes EventsAndFaults() {
        static constexpr std::uint8_t kFaultTypes[] = {48, 49, 50, 51, 52, 53, 64};
        static constexpr std::uint8_t kEventTypes[] = {1, 2, 3, 4, 5, 6, 8, 9, 17, 18, 19, 33};
        FieldWriter w = Block(0x03);
        w.U(static_cast<std::uint32_t>(o_.faults), 1);
        for (int i = 0; i < o_.faults; ++i) EventFault(w, kFaultTypes[Random(std::size(kFaultTypes))]);
        w.U(static_cast<std::uint32_t>(o_.events), 1);
        for (int i = 0; i < o_.events; ++i) {
            EventFault(w, kEventTypes[Random(std::size(kEventTypes))]);
            // Events, unlike faults, carry one more byte, random from 0 to 4.
            w.U(Random(5), 1);
        }
        w.U(End() - kDay, 4).U(o_.firstDay, 4).U(static_cast<std::uint32_t>(o_.overSpeedingEvents), 1);
        w.U(static_cast<std::uint32_t>(o_.overSpeedingEvents), 1);
        for (int i = 0; i < o_.overSpeedingEvents; ++i) {
            const std::uint32_t begin = TimeInRange();
            w.U(7, 1).U(Random(8), 1).U(begin, 4).U(begin + 120, 4).U(95 + Random(30), 1).U(92, 1);
            w.CardNumber(1, DriverCard()).U(Random(3), 1);
        }
        w.U(static_cast<std::uint32_t>(o_.timeAdjustments), 1);
        for (int i = 0; i < o_.timeAdjustments; ++i) {
            const std::uint32_t at = TimeInRange();
            w.U(at, 4).U(at + 30, 4).Name("Werkstatt Nord").Name("Am Ring 5, 20095 Hamburg");
            w.CardNumber(2, "W" + Digits(13) + "00");
        }
        return Signed(w, 2);
    }

    Bytes DetailedSpeed() {
        FieldWriter w = Block(0x04);
        w.U(static_cast<std::uint32_t>(o_.speedBlocks), 2);
        // The speed blocks end at End, one block per minute. Example: 3 blocks start at End-180,
        // End-120 and End-60.
        const std::uint32_t start = End() - static_cast<std::uint32_t>(o_.speedBlocks) * 60;
        for (int i = 0; i < o_.speedBlocks; ++i) {
            w.U(start + static_cast<std::uint32_t>(i) * 60, 4);
            // Sixty per-second values from 0 to 120.
            for (int s = 0; s < 60; ++s) w.U(Random(121), 1);
        }
        return Signed(w, 2);
    }

    Bytes TechnicalData() {
        FieldWriter w = Block(0x05);
        w.Name("Veyra Tachographs").Name("Industriestr. 7, 70565 Stuttgart").Text("VY1381.1" + Digits(8), 16);
        w.U(Next(), 4).U(0x0321, 2).U(6, 1).U(0xA1, 1);         // serial, 03/21, vehicle unit, maker
        w.Text("0107", 4).U(o_.firstDay - 90 * kDay, 4);       // software
        w.U(o_.firstDay - 400 * kDay, 4).Text("e1-84", 8);     // manufacturing date, approval
        w.U(Next(), 4).U(0x0521, 2).U(7, 1).U(0xA1, 1).Text("e1-85", 8).U(o_.firstDay - 300 * kDay, 4);
        w.U(static_cast<std::uint32_t>(o_.calibrations), 1);
        for (int i = 0; i < o_.calibrations; ++i) {
            // Calibrations are 200 days apart, the last one 200 days before firstDay. Example: 2
            // calibrations fall at firstDay-400 days and firstDay-200 days.
            const std::uint32_t at = o_.firstDay - static_cast<std::uint32_t>(o_.calibrations - i) * 200 * kDay;
            // The leading byte cycles through 1 to 4.
            w.U(1 + static_cast<std::uint32_t>(i) % 4, 1).Name("Werkstatt Nord").Name("Am Ring 5, 20095 Hamburg");
            w.CardNumber(2, "W" + Digits(13) + "00").U(CardExpiry(), 4).Text("WVY" + Digits(14), 17).Registration("B-VY 1");
            w.U(8000 + Random(1000), 2).U(8000, 2).U(3200 + Random(100), 2).Text("315/80 R 22.5", 15).U(90, 1);
            w.U(1000 * static_cast<std::uint32_t>(i), 3).U(1000 * static_cast<std::uint32_t>(i) + 5, 3);
            // The last of the three times is 730 days after the calibration.
            w.U(at, 4).U(at, 4).U(at + 730 * kDay, 4);
        }
        return Signed(w, 2);
    }

    Bytes Histogram(std::uint8_t trep) {
        // Block 11h writes 15 one-byte limits from 10 to 150; block 13h writes two-byte limits
        // from 200 to 3000.
        const int valueWidth = trep == 0x11 ? 1 : 2;
        FieldWriter w = Block(trep);
        for (std::uint32_t i = 1; i <= 15; ++i) w.U(valueWidth == 1 ? 10 * i : 200 * i, valueWidth);
        w.U(static_cast<std::uint32_t>(o_.histogramRecords), 2);
        for (int i = 0; i < o_.histogramRecords; ++i) {
            const std::uint32_t in = TimeInRange();
            w.CardNumber(1, DriverCard()).U(in, 4).U(in + 3600 + Random(7200), 4);
            for (int r = 0; r < 16; ++r) w.U(Random(600), 2);
        }
        return Signed(w, 2);
    }

    Bytes HighResolutionSpeed() {
        FieldWriter w = Block(0x12);
        w.U(static_cast<std::uint32_t>(o_.highResolutionBlocks), 1);
        for (int i = 0; i < o_.highResolutionBlocks; ++i) {
            // Block i starts 120·(i+1) s before End and carries 480 random values from 0 to 120.
            w.U(0, 1).U(End() - 120 * static_cast<std::uint32_t>(i + 1), 4);
            for (int s = 0; s < 480; ++s) w.U(Random(121), 1);
        }
        return w.Take();
    }

    Bytes D1D2() {
        FieldWriter w = Block(0x14);
        w.U(static_cast<std::uint32_t>(o_.d1d2Records), 2);
        for (int i = 0; i < o_.d1d2Records; ++i)
            w.U(static_cast<std::uint32_t>((i / 2) % 2) << 4 | static_cast<std::uint32_t>(i % 2), 1).U(TimeInRange(), 4);
        return Signed(w, 2);
    }

    Bytes Trep15() {
        FieldWriter w = Block(0x15);
        w.U(static_cast<std::uint32_t>(o_.trep15Records), 2);
        // Each record is 65 random bytes.
        for (int i = 0; i < o_.trep15Records * 65; ++i) w.U(Random(256), 1);
        return w.Take();
    }

    const TestPki& pki_;
    const VuSynthOptions& o_;
};

}  // namespace

namespace {

// Every count must fit the field that carries it.
void Check(const VuSynthOptions& o) {
    // Every count must lie in 0 to max inclusive. The error message names the option and its
    // range.
    const struct {
        const char* name;
        int value;
        int max;
    } limits[] = {
        {"days", o.days, 100000},           {"card insertions", o.cardInsertions, 65535},
        {"activity changes", o.activityChanges, 65535}, {"places", o.places, 255},
        {"specific conditions", o.specificConditions, 65535}, {"faults", o.faults, 254},
        {"events", o.events, 254},          {"over-speeding events", o.overSpeedingEvents, 254},
        {"time adjustments", o.timeAdjustments, 254}, {"speed blocks", o.speedBlocks, 65535},
        {"calibrations", o.calibrations, 255}, {"company locks", o.companyLocks, 255},
        {"controls", o.controls, 255},      {"histogram records", o.histogramRecords, 65535},
        {"high-resolution blocks", o.highResolutionBlocks, 255}, {"D1/D2 records", o.d1d2Records, 65535},
        {"TREP 15h records", o.trep15Records, 65535},
    };
    for (const auto& limit : limits)
        if (limit.value < 0 || limit.value > limit.max)
            throw std::invalid_argument(std::string(limit.name) + " must be 0.." + std::to_string(limit.max));
}

}  // namespace

VuSynth::VuSynth(const TestPki& pki, VuSynthOptions options) {
    Check(options);
    blocks_ = Generator(pki, options).Blocks();
}

// A 4-byte length of the block, followed by the block itself.
Bytes VuSynth::Prefixed(ByteView block) { return FieldWriter().U(static_cast<std::uint32_t>(block.size()), 4).Append(block).Take(); }

Bytes VuSynth::Join(const std::vector<Bytes>& blocks, bool prefixed) {
    Bytes out;
    for (const Bytes& block : blocks) {
        // The second byte is the TREP. The size test keeps blocks shorter than two bytes from
        // being read out of range.
        const bool signedManufacturer = block.size() > 1 && (block[1] == 0x11 || block[1] == 0x13 || block[1] == 0x14);
        const Bytes part = prefixed || signedManufacturer ? Prefixed(block) : block;
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace tachosynth
