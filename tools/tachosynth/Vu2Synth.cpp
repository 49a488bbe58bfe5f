/*
 * Builds second-generation VU download blocks from the decoder's block and record declarations.
 * Generator walks each block's record arrays in declared order and fills every record field with
 * seeded random values. It then overrides a few fields so that days, times and vehicle identity
 * agree. VU certificates and signatures are inserted where the declaration names them. All
 * randomness comes from SynthRandom seeded with the options' seed, so equal options give equal
 * bytes. Vu2Synth runs the generator once in its constructor and keeps the blocks.
 */
#include "Vu2Synth.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "SynthRandom.h"
#include "lookup/LookupTable.h"
#include "records/Gen2Lookups.h"
#include "records/Record.h"
#include "records/RecordArray.h"
#include "records/RecordBuilder.h"
#include "vu2/VuBlocks.h"

namespace tachosynth {
namespace {

using namespace VYTachoData::Gen2;
using VYTachoData::records::FieldDecl;
using VYTachoData::records::Kind;
using VYTachoData::records::RecordBuilder;
using VYTachoData::records::RecordDecl;
using VYTachoData::records::Unit;

constexpr std::uint32_t kDay = 86400;

constexpr const char* kNames[] = {"Spedition Beispiel GmbH", "M\xFCller", "Hafenstra\xDF" "e 1, 28217 Bremen",
                                  "Werkstatt Nord", "Anna", "Jan"};

class Generator : SynthRandom {
public:
    Generator(const EccTestPki& pki, const VuSynthOptions& o, int version)
        : SynthRandom(o.seed), pki_(pki), o_(o), version_(version) {}

    std::vector<Bytes> Blocks() {
        // Version 1 uses TREPs 21h to 25h and version 2 uses 31h to 35h. For example, 0x30 | 1
        // gives 31h for the overview.
        const std::uint8_t base = version_ >= 2 ? 0x30 : 0x20;
        std::vector<Bytes> blocks;
        blocks.push_back(Block(base | 1, 0));
        for (int day = 0; day < o_.days; ++day) blocks.push_back(Block(base | 2, day));
        blocks.push_back(Block(base | 3, 0));
        // TREP 24h is written for both versions, between the events block and the technical data.
        blocks.push_back(Block(0x24, 0));
        blocks.push_back(Block(base | 5, 0));
        if (o_.gen2ManufacturerBlocks)
            for (const std::uint8_t trep : {0x11, 0x13}) blocks.push_back(ManufacturerBlock(trep));
        return blocks;
    }

private:
    // End is the midnight after the last day. With zero days it still covers one day, so times and
    // the downloadable period keep a non-empty range. Example: 3 days gives firstDay + 259200.
    std::uint32_t End() const { return o_.firstDay + static_cast<std::uint32_t>(std::max(o_.days, 1)) * kDay; }
    std::uint32_t Midnight(int day) const { return o_.firstDay + static_cast<std::uint32_t>(day) * kDay; }

    // Record types not listed here get a single record each.
    int CountOf(std::uint8_t type) const {
        switch (type) {
            case kVuCompanyLocksRecord: return o_.companyLocks;
            case kVuControlActivityRecord: return o_.controls;
            case kVuCardIWRecord:
            case kVuCardRecord: return o_.cardInsertions;
            case kActivityChangeInfo: return o_.activityChanges;
            case kVuPlaceDailyWorkPeriodRecord:
            case kVuGNSSADRecord:
            case kVuBorderCrossingRecord:
            case kVuLoadUnloadRecord: return o_.places;
            case kSpecificConditionRecord: return o_.specificConditions;
            case kVuFaultRecord: return o_.faults;
            case kVuEventRecord: return o_.events;
            case kVuOverSpeedingEventRecord: return o_.overSpeedingEvents;
            case kVuTimeAdjustmentRecord: return o_.timeAdjustments;
            case kVuDetailedSpeedBlock: return o_.speedBlocks;
            case kVuCalibrationRecord: return o_.calibrations;
            default: return 1;
        }
    }

    Bytes Block(std::uint8_t trep, int day) {
        const BlockDecl& decl = *FindBlock(trep);
        Bytes out{0x76, trep};
        // By default the signature covers every array after the 76h/TREP header. When the
        // declaration's signedFrom index is reached, coverage starts at that array instead.
        std::size_t signedFrom = out.size();
        for (std::size_t i = 0; i < decl.arrays.size(); ++i) {
            const std::uint8_t type = decl.arrays[i].recordType;
            if (i == decl.signedFrom) signedFrom = out.size();
            if (type == kSignature) {
                // The signature covers only the bytes already appended, so it must follow, in
                // declaration order, the arrays it covers.
                const Bytes signature = pki_.Sign(Equipment::Vu, VYTachoData::ByteView(out).subspan(signedFrom));
                Append(out, type, {signature});
            } else if (type == kMemberStateCertificate) {
                Append(out, type, {pki_.MemberStateCertificate(Equipment::Vu)});
            } else if (type == kVuCertificate) {
                Append(out, type, {pki_.EquipmentCertificate(Equipment::Vu)});
            } else {
                const RecordDecl& record = *VYTachoData::records::FindRecordType(decl.types, type);
                const int count = CountOf(type);
                // Negative counts from the command line are rejected here, as are counts above the
                // 16-bit limit of a record array.
                if (count < 0 || count > 0xFFFF)
                    throw std::invalid_argument(std::string(record.name) + ": " + std::to_string(count) +
                                                " records do not fit a record array");
                std::vector<Bytes> records;
                for (int n = 0; n < count; ++n) records.push_back(Record(type, record, n, count, day));
                VYTachoData::records::AppendRecordArray(out, type, record.size, records);
            }
        }
        return out;
    }

    // Record arrays of a manufacturer record type (80h and up) and the VU's
    // signature over them: framed as the standard blocks are, last in the
    // file, so that readers that do not know them keep every standard block.
    Bytes ManufacturerBlock(std::uint8_t trep) {
        Bytes out{0x76, trep};
        // Four records of 16 random bytes each.
        std::vector<Bytes> records(4, Bytes(16));
        for (Bytes& record : records)
            for (auto& x : record) x = static_cast<std::uint8_t>(Random(256));
        // The record type is 80h plus the TREP's low digit, so 11h gives 81h and 13h gives 83h.
        VYTachoData::records::AppendRecordArray(out, static_cast<std::uint8_t>(0x80 | (trep & 0x0F)), 16, records);
        // Signs everything after 76h and the TREP, which is the whole record array including its
        // header.
        Append(out, kSignature, {pki_.Sign(Equipment::Vu, VYTachoData::ByteView(out).subspan(2))});
        return out;
    }

    static void Append(Bytes& out, std::uint8_t type, const std::vector<Bytes>& one) {
        // Builds a one-element array whose record size is that element's size; one must not be
        // empty.
        VYTachoData::records::AppendRecordArray(out, type, static_cast<std::uint16_t>(one.front().size()), one);
    }

    // Every field gets a plausible value from its declaration; a few get
    // the values that make the day consistent.
    Bytes Record(std::uint8_t type, const RecordDecl& decl, int n, int count, int day) {
        // Every field is filled first; the switch below then overwrites only the fields that must
        // agree with the day or with each other.
        RecordBuilder b(decl);
        Fill(b, decl, "", day);
        switch (type) {
            // Real units write the day's last second.
            case kDateOfDayDownloaded: b.Set("dateOfDayDownloaded", Midnight(day) + kDay - 1); break;
            // The odometer rises 400 per day; day 2 gives 100800.
            case kOdometerValueMidnight: b.Set("odometerValueMidnight", 100000 + day * 400); break;
            // The last second of the period, the same as maxDownloadableTime below.
            case kCurrentDateTime: b.Set("currentDateTime", End() - 1); break;
            case kVehicleIdentificationNumber: b.SetText("vehicleIdentificationNumber", vin_); break;
            case kVehicleRegistrationNumber: b.SetText("vehicleRegistrationNumber", registration_); break;
            case kVehicleRegistrationIdentification:
                b.Set("vehicleRegistrationNation", kGermany).SetText("vehicleRegistrationNumber", registration_);
                break;
            case kCardSlotsStatus: b.Set("driverSlot", 1).Set("codriverSlot", 0); break;
            case kVuIdentification: b.Set("vuGeneration", 2); break;
            case kVuEventRecord:
            case kVuFaultRecord:
            case kVuPowerSupplyInterruptionRecord:
                // The cards stay in their slots while the event lasts.
                for (const std::string slot : {"cardNumberAndGenDriverSlot", "cardNumberAndGenCodriverSlot"}) {
                    // The record built so far is decoded to read the slot's Begin card number.
                    // That value is copied into End, so each slot shows the same card at both
                    // ends.
                    const Bytes begin = b.Result();
                    b.SetBytes(slot + "End", VYTachoData::records::Record(&decl, begin, nullptr)[slot + "Begin"].Raw());
                }
                break;
            case kVuDownloadablePeriod:
                b.Set("minDownloadableTime", o_.firstDay).Set("maxDownloadableTime", End() - 1);
                break;
            // Spreads the changes evenly over the 1440 minutes of a day. Example: 4 changes give
            // minutes 0, 360, 720 and 1080.
            case kActivityChangeInfo: b.Set("time", 1440 * n / std::max(count, 1)); break;
            // One speed block per minute, starting at firstDay.
            case kVuDetailedSpeedBlock: b.Set("speedBlockBeginDate", o_.firstDay + 60 * static_cast<std::uint32_t>(n)); break;
            default: break;
        }
        return b.Result();
    }

    void Fill(RecordBuilder& b, const RecordDecl& decl, const std::string& prefix, int day) {
        for (const FieldDecl& f : decl.fields) {
            const std::string path = prefix + std::string(f.name);
            switch (f.kind) {
                case Kind::Number:
                    // Uniform over the declared range, capped at a million values. Example: min 0
                    // and max 9 give 0 to 9.
                    if (f.range)
                        b.Set(path, f.range->min + Random(static_cast<std::uint32_t>(
                                                       std::min<std::int64_t>(f.range->max - f.range->min + 1, 1000000))));
                    else
                        b.Set(path, Random(f.size >= 3 ? 1000000 : 1u << (8 * f.size)));
                    break;
                case Kind::Signed:
                    // A field without a unit gets a value from -500000 to 499999.
                    b.Set(path, f.unit == Unit::None ? static_cast<std::int64_t>(Random(1000000)) - 500000 : Coordinate(f.unit));
                    break;
                case Kind::Code: b.Set(path, KnownCode(f)); break;
                case Kind::Bits: b.Set(path, Random(1u << f.width)); break;
                // A time within the block's own day.
                case Kind::Time: b.Set(path, Midnight(day) + Random(kDay)); break;
                // A BCD field of n bytes holds 2n digits.
                case Kind::Bcd: b.SetText(path, Digits(2 * f.size)); break;
                case Kind::Text: b.SetText(path, "VY" + Digits(f.size - 2)); break;
                case Kind::CodePagedText: b.SetText(path, kNames[Random(std::size(kNames))]); break;
                case Kind::Hex: {
                    Bytes bytes(f.size);
                    for (auto& x : bytes) x = static_cast<std::uint8_t>(Random(256));
                    b.SetBytes(path, bytes);
                    break;
                }
                case Kind::Numbers: {
                    Bytes speeds(f.size);
                    for (auto& x : speeds) x = static_cast<std::uint8_t>(Random(100));
                    b.SetBytes(path, speeds);
                    break;
                }
                // Nested fields are set by dotted paths. Repeated ones add the index, as in
                // "field.0.sub".
                case Kind::Record: Fill(b, *f.record, path + ".", day); break;
                case Kind::Repeat:
                    for (std::uint16_t i = 0; i < f.count; ++i)
                        Fill(b, *f.record, path + "." + std::to_string(i) + ".", day);
                    break;
                // Rest fields keep whatever the builder starts them with.
                case Kind::Rest: break;
            }
        }
    }

    // A code from the start of the field's table that the table knows;
    // cards and VUs are of generation 1 or 2.
    std::int64_t KnownCode(const FieldDecl& f) {
        if (f.lookup == &GenerationText) return 1 + Random(2);
        if (f.lookupIn) return 0;  // regions: only Spain numbers them
        if (!f.lookup) return 1 + Random(3);
        const std::string unknown(VYTachoData::lookup::kUnknown.In("EN"));
        // Tries a code from 1 to 3, then one from 0 to 1, and keeps the first whose English text
        // is not the table's unknown text. If neither is known, it returns 0.
        for (const std::int32_t code : {1 + static_cast<std::int32_t>(Random(3)), static_cast<std::int32_t>(Random(2))})
            if (f.lookup(code, "EN") != unknown) return code;
        return 0;
    }

    // A place in Europe: latitude 35° to 70° N, longitude 10° W to 40° E,
    // as ±DDMM.M × 10 and ±DDDMM.M × 10.
    std::int64_t Coordinate(Unit unit) {
        // Longitude runs from -10 to 39 whole degrees.
        const std::int64_t degrees = unit == Unit::Latitude ? 35 + Random(35) : static_cast<std::int64_t>(Random(50)) - 10;
        // The whole degrees become thousands, and Random(600) adds minutes times ten. Example: 52
        // and 345 give 52345, which is 52°34.5'. A degree of -5 with 120 gives -5120.
        const std::int64_t magnitude = (degrees < 0 ? -degrees : degrees) * 1000 + Random(600);
        return degrees < 0 ? -magnitude : magnitude;
    }

    static constexpr int kGermany = 13;
    const EccTestPki& pki_;
    const VuSynthOptions& o_;
    int version_;
    // These are drawn from the seeded stream after the base class is built and before any block,
    // so they stay fixed across all blocks.
    const std::string vin_ = "WVY" + Digits(14);
    const std::string registration_ = "B-VY " + Digits(4);
};

}  // namespace

Vu2Synth::Vu2Synth(const EccTestPki& pki, const VuSynthOptions& options, int version)
    : blocks_(Generator(pki, options, version).Blocks()) {}

Bytes Vu2Synth::Download() const {
    Bytes out;
    for (const Bytes& b : blocks_) out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace tachosynth
