/*
 * Turns a VU download into the VuData the simulator answers from: TREP contents by decimal TREP
 * number and activity days by day start. First-generation downloads are split with a block walk
 * and second-generation ones with the full decoder. SetManufacturerCode patches one byte of the
 * technical data already stored. AsLaterGeneration rebuilds first-generation contents as
 * second-generation record arrays, so that a single first-generation source can be served as any
 * generation.
 */
#include "VuData.h"

#include <stdexcept>

#include <memory>

#include "records/FieldPath.h"
#include "vu/BlockWalk.h"
#include "vu2/VuDownload.h"
#include "vu2/VuRecords.h"

namespace vusim {
namespace {

// Offsets in the data of a first-generation overview and technical data.
constexpr std::size_t kCertificate = 194;
// Byte offsets of fields inside the content of first-generation TREP 1.
constexpr std::size_t kVin = 388, kRegistration = 405, kCurrentTime = 420, kPeriod = 424, kSlots = 432,
                      kDownloadActivity = 433;
// Size of the identification record that is copied from the start of the first-generation
// technical data.
constexpr std::size_t kVuIdentification = 116;

// Record types of the later generations' record arrays.
enum RecordType : std::uint8_t {
    kCardSlotsStatus = 2,
    kCurrentDateTime = 3,
    kMemberStateCertificate = 4,
    kSignature = 8,
    kVehicleIdentificationNumber = 10,
    kVehicleRegistrationNumber = 11,
    kVuCertificate = 15,
    kVuDownloadablePeriod = 19,
    kVuDownloadActivityData = 20,
    kVuIdentificationRecord = 24,
    kVehicleRegistrationIdentification = 36,
    kOpaque = 0x7F,
};

// Writes a record array: the type, then size and count each as 16 bits big-endian, then size*count
// bytes taken from data at offset. For example, AddArray(out, kVehicleIdentificationNumber, d,
// 388, 17) writes 0A 00 11 00 01 followed by d[388..405). When the data is too short, the header
// has already been appended before the exception is thrown.
void AddArray(Bytes& out, std::uint8_t type, const Bytes& data, std::size_t offset, std::size_t size,
              std::size_t count = 1) {
    out.push_back(type);
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    out.push_back(static_cast<std::uint8_t>(count));
    const std::size_t length = size * count;
    if (offset + length > data.size()) throw std::invalid_argument("first-generation data too short");
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Data the downloading side does not look into, as arrays of one-byte records.
Bytes Opaque(const Bytes& data) {
    Bytes out;
    // The record count field holds at most 0xFFFF, so long data is cut into several arrays. For
    // example, 70000 bytes become arrays of 65535 and 4465 records; empty data gives an empty
    // result.
    for (std::size_t offset = 0; offset < data.size(); offset += 0xFFFF)
        AddArray(out, kOpaque, data, offset, 1, std::min<std::size_t>(0xFFFF, data.size() - offset));
    return out;
}

Bytes DummySignature() { return Bytes(64, 0x5A); }

}  // namespace

VuData FromDownload(const Bytes& download) {
    VuData data;
    VYTachoData::BlockWalk walk(download);
    while (!walk.AtEnd()) {
        const auto block = walk.Next();
        // Byte 1 of a block is its TREP, and the content starts after the two header bytes.
        const int trep = block[1];
        Bytes content(block.begin() + 2, block.end());
        if (trep == 2) {
            if (content.size() < 4) throw std::invalid_argument("activity block without a day");
            // The first four content bytes, read big-endian, give the day's time. Dividing and
            // multiplying by 86400 rounds it down to the day start, so 3*86400+500 becomes 259200.
            const std::uint32_t time =
                static_cast<std::uint32_t>(content[0]) << 24 | content[1] << 16 | content[2] << 8 | content[3];
            data.activities[time / 86400 * 86400] = std::move(content);
        } else {
            // Manufacturer blocks 0x11.. are TREP numbers 11.. on the request side.
            data.treps[(trep >> 4) * 10 + (trep & 0x0F)] = std::move(content);
        }
    }
    return data;
}

VuData FromGen2Download(const Bytes& download) {
    using namespace VYTachoData::Gen2;
    const VuDownload decoded = VuDownload::Decode(std::make_shared<const Bytes>(download));
    VuData data;
    for (const VuBlock& block : decoded.Blocks()) {
        const std::uint8_t trep = block.Trep();
        // Generation is taken from the high nibble, so 0x31 gives 3. Block 0x24 is left out
        // because key 24 is used by both generation 2 and generation 3.
        if (trep != 0x24) data.generation = trep >> 4;
        // Skips the block's two header bytes, as FromDownload does.
        Bytes content(download.begin() + static_cast<std::ptrdiff_t>(block.Offset()) + 2,
                      download.begin() + static_cast<std::ptrdiff_t>(block.End()));
        // Blocks whose low nibble is 2 are activity days, keyed by the day start of their single
        // dateOfDayDownloaded record.
        if ((trep & 0x0F) == 2) {
            const auto& date = *block.Find(kDateOfDayDownloaded);
            if (date.NoOfRecords() != 1) throw std::invalid_argument("activity block without a day");
            const auto day = static_cast<std::uint32_t>(date[0]["dateOfDayDownloaded"].Value());
            data.activities[day / 86400 * 86400] = std::move(content);
        } else {
            data.treps[(trep >> 4) * 10 + (trep & 0x0F)] = std::move(content);
        }
    }
    // Manufacturer blocks are stored after the regular blocks, under the same decimal key scheme.
    for (const ManufacturerBlock& block : decoded.ManufacturerBlocks())
        data.treps[(block.trep >> 4) * 10 + (block.trep & 0x0F)] =
            Bytes(download.begin() + static_cast<std::ptrdiff_t>(block.offset) + 2,
                  download.begin() + static_cast<std::ptrdiff_t>(block.end));
    return data;
}

void SetManufacturerCode(VuData& data, std::uint8_t code) {
    // VuSerialNumber behind name, address and part number; in the later
    // generations inside the first record of the first record array.
    constexpr std::size_t kFirstGeneration = 88 + 7;
    // Generation 1 patches byte 95 of the technical data. The later generations patch the field's
    // offset within the VuIdentification record plus 5, which skips the record array header that
    // AddArray writes.
    const std::size_t at =
        data.generation == 1
            ? kFirstGeneration
            : 5 + VYTachoData::records::Locate(VYTachoData::Gen2::VuIdentification, "vuSerialNumber.manufacturerCode")
                      .offset;
    // The technical data key is 5 for generation 1 and 25 or 35 otherwise. When that block is
    // missing or too short, nothing changes.
    const int trep = data.generation == 1 ? 5 : data.generation * 10 + 5;
    if (auto it = data.treps.find(trep); it != data.treps.end() && it->second.size() > at) it->second[at] = code;
}

// With g = generation*10, generation 3 puts the overview at 31, TREP 3 at 33 and the technical
// data at 35, while TREP 4 always goes to 24. Any first-generation TREP that is absent is simply
// absent in the result too.
VuData AsLaterGeneration(const VuData& first, int generation) {
    const int g = generation * 10;
    VuData out;
    out.generation = generation;
    out.card = first.card;

    if (auto it = first.treps.find(1); it != first.treps.end()) {
        const Bytes& d = it->second;
        Bytes overview;
        AddArray(overview, kMemberStateCertificate, d, 0, kCertificate);
        AddArray(overview, kVuCertificate, d, kCertificate, kCertificate);
        AddArray(overview, kVehicleIdentificationNumber, d, kVin, 17);
        // Generation 2 takes the 14 bytes after the field's first byte as the registration number;
        // generation 3 takes all 15 bytes as the registration identification.
        if (generation == 2)
            AddArray(overview, kVehicleRegistrationNumber, d, kRegistration + 1, 14);
        else
            AddArray(overview, kVehicleRegistrationIdentification, d, kRegistration, 15);
        AddArray(overview, kCurrentDateTime, d, kCurrentTime, 4);
        AddArray(overview, kVuDownloadablePeriod, d, kPeriod, 8);
        AddArray(overview, kCardSlotsStatus, d, kSlots, 1);
        AddArray(overview, kVuDownloadActivityData, d, kDownloadActivity, 58);
        // The signature array holds fixed filler bytes, not a signature computed over the data.
        AddArray(overview, kSignature, DummySignature(), 0, 64);
        out.treps[g + 1] = std::move(overview);
    }
    if (auto it = first.treps.find(5); it != first.treps.end()) {
        Bytes technical;
        // The identification becomes one record, and whatever follows it in the technical data is
        // appended as opaque arrays.
        AddArray(technical, kVuIdentificationRecord, it->second, 0, kVuIdentification);
        const Bytes rest(it->second.begin() + kVuIdentification, it->second.end());
        const Bytes opaque = Opaque(rest);
        technical.insert(technical.end(), opaque.begin(), opaque.end());
        out.treps[g + 5] = std::move(technical);
    }
    for (auto [number, target] : {std::pair{3, g + 3}, std::pair{4, 24}})
        if (auto it = first.treps.find(number); it != first.treps.end()) out.treps[target] = Opaque(it->second);
    for (const auto& [day, block] : first.activities) out.activities[day] = Opaque(block);
    return out;
}

}  // namespace vusim
