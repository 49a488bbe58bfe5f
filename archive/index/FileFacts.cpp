/*
 * Turns the raw bytes of one tachograph file into FileFacts. It hashes the bytes, decodes them
 * according to their file kind, and reads the subjects' timelines. It then fills either card facts
 * or vehicle facts, the range of days the download covers and their digests, the distinct block
 * list, a verification JSON and an exit class. Decoding and timeline errors surface as
 * RejectedFile. LooksLikeTachographFile is a cheap check for whether a file is worth decoding at
 * all.
 */
#include "index/FileFacts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "DumpCard.h"
#include "DumpSummary.h"
#include "card/Card.h"
#include "card/CompanyCard.h"
#include "card/ControlCard.h"
#include "card/DriverCard.h"
#include "card/WorkshopCard.h"
#include "container/Container.h"
#include "filekind/FileKind.h"
#include "values/TachoError.h"
#include "vu/Vu.h"
#include "vu2/BlockFraming.h"
#include "vu2/VuDownload.h"

namespace corvane::archive {

using namespace VYTachoData;

namespace {

// The decoded payload of a file, whatever its wrapping.
struct Decoded {
    std::shared_ptr<Card> card;
    std::shared_ptr<Vu> vu;
    std::shared_ptr<const Gen2::VuDownload> vu2;
    bool fieldErrors = false;
};

// Gen2 VU kinds are decoded from the unprefixed bytes. Containers and card files go through
// Container, which may yield a card, a Gen1 VU and a Gen2 VU. Every other kind is read as a Gen1
// VU.
Decoded Decode(const Bytes& data) {
    Decoded d;
    try {
        const FileKind kind = KindOfFile(data);
        if (kind == FileKind::VuGen2 || kind == FileKind::VuGen2V2) {
            d.vu2 = std::make_shared<Gen2::VuDownload>(Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(data))));
        } else if (kind == FileKind::Container || kind == FileKind::CardFile) {
            auto container = std::make_shared<Container>();
            try {
                container->setFile(data);
            } catch (const TachoError& e) {
                // Tolerated only as an invalid property value inside a VU part that reports an
                // error itself. The file is then kept with fieldErrors set, and any other
                // TachoError is rethrown.
                if (e.Number() != kInvalidPropertyValue || !container->Vu() || !container->Vu()->Error()) throw;
                d.fieldErrors = true;
            }
            d.card = container->Card();
            d.vu = container->Vu();
            d.vu2 = container->Vu2();
        } else {
            d.vu = std::make_shared<Vu>();
            try {
                d.vu->setValue(data);
            } catch (const TachoError& e) {
                if (e.Number() != kInvalidPropertyValue || !d.vu->Error()) throw;
                d.fieldErrors = true;
            }
        }
    } catch (const TachoError& e) {
        // The library's error number and message become the rejection reason, e.g. "error N:
        // message".
        throw RejectedFile("error " + std::to_string(e.Number()) + ": " + e.what());
    }
    return d;
}

// Drops trailing spaces and NULs only, so "AB \0\0" becomes "AB"; leading spaces stay, and an
// all-blank value becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

std::string VerificationJson(const tachodump::Summary& s) {
    nlohmann::json blocks = nlohmann::json::array();
    for (const auto& b : s.blocks) {
        // A block without its own certificate is listed under the summary's root certificate.
        nlohmann::json line = {{"block", b.block}, {"valid", b.valid}, {"certificate", b.certificate.empty() ? s.certificate : b.certificate}};
        // For a failed block, an explicit reason wins. Otherwise a missing signature is reported,
        // and only then the number of the step that failed.
        if (!b.valid) line["failed"] = !b.reason.empty() ? b.reason : !b.carriesSignature ? "signature missing" : "step " + std::to_string(static_cast<int>(b.failed));
        blocks.push_back(std::move(line));
    }
    nlohmann::json j = {{"root", s.certificate}, {"blocks", std::move(blocks)}};
    // The "unsigned" key appears only when the summary gives a reason.
    if (!s.unsignedReason.empty()) j["unsigned"] = s.unsignedReason;
    return j.dump();
}

template <class Ident>
void FromIdentification(CardFacts& c, const Ident& ident, const HolderName* holder) {
    const auto& id = *ident.CardIdentification();
    c.number = Trimmed(id.CardNumber()->ToString());
    c.nation = static_cast<int>(id.CardIssuingMemberState()->Value());
    c.expiry = static_cast<std::uint32_t>(id.CardExpiryDate()->Value());
    if (holder) {
        const std::string surname = Trimmed(holder->HolderSurename()->ToString()), first = Trimmed(holder->HolderFirstNames()->ToString());
        // Written as "Surname, First", or as the surname alone when there are no first names.
        c.holder = first.empty() ? surname : surname + ", " + first;
    }
}

// The applications are tried in the order driver, workshop, control, company, and the first one
// with an identification wins.
CardFacts CardFactsOf(const Card& card, const DownloadTimelines& timelines) {
    CardFacts c;
    if (const auto driver = card.DriverCard(); driver && driver->DriverCardIdentification()) {
        const auto ident = driver->DriverCardIdentification();
        FromIdentification(c, *ident, ident->DriverCardHolderIdentification()->CardHolderName().get());
        c.type = "driver";
    } else if (const auto workshop = card.WorkshopCard(); workshop && workshop->WorkshopCardIdentification()) {
        const auto ident = workshop->WorkshopCardIdentification();
        FromIdentification(c, *ident, ident->WorkshopCardHolderIdentification()->CardHolderName().get());
        c.type = "workshop";
    } else if (const auto control = card.ControlCard(); control && control->ControlCardIdentification()) {
        const auto ident = control->ControlCardIdentification();
        FromIdentification(c, *ident, ident->ControlCardHolderIdentification()->CardHolderName().get());
        c.type = "control";
    } else if (const auto company = card.CompanyCard(); company && company->CompanyCardIdentification()) {
        const auto ident = company->CompanyCardIdentification();
        FromIdentification(c, *ident, nullptr);
        c.holder = Trimmed(ident->CompanyCardHolderIdentification()->CompanyName()->ToString());
        c.type = "company";
    }
    // The holder as the analysis names them (also for cards with the second application only).
    for (const SubjectPart& part : timelines.parts)
        if (!part.slot && (c.number.empty() || part.cardNumber.starts_with(c.number.substr(0, 14)))) {
            if (c.number.empty()) c.number = part.cardNumber, c.type = "driver";
            c.driverKey = part.key;
            if (c.holder.empty()) c.holder = part.name;
        }
    return c;
}

// Returns the first record, across all blocks, whose type name matches, or an empty string if
// there is none.
std::string Gen2Text(const Gen2::VuDownload& vu, std::string_view type, std::string_view field) {
    for (const auto& block : vu.Blocks())
        for (const auto& array : block.Arrays())
            if (array.Decl() && array.NoOfRecords() > 0 && array[0].TypeName() == type) return Trimmed(array[0][field].ToString());
    return {};
}

std::int64_t Gen2Time(const Gen2::VuDownload& vu) {
    if (const auto* overview = vu.Overview())
        for (const auto& array : overview->Arrays())
            if (array.Decl() && array.NoOfRecords() > 0 && array[0].TypeName() == "CurrentDateTime")
                return array[0]["currentDateTime"].Value();
    // 0 means the overview gives no time. ReadFacts then leaves the covered days unclamped.
    return 0;
}

std::int64_t DayOf(std::int64_t t) { return t - ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; }

}  // namespace

bool LooksLikeTachographFile(ByteView data) {
    // Under 8 bytes is never a tachograph file, and the fixed byte checks below read no further
    // than the fifth byte.
    if (data.size() < 8) return false;
    const FileKind kind = KindOfFile(data);
    // Every kind except VuGen1 is accepted. Data classed as VuGen1 passes only with one of the two
    // fixed leading byte patterns; otherwise the caller skips it instead of rejecting it.
    return kind != FileKind::VuGen1 || data[0] == 0x76 || (data[0] == 0 && data[3] == 0 && data[4] == 0x02);
}

std::string Sha256Hex(ByteView data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Lower-case hex, two characters per byte: 64 characters for SHA-256.
    for (unsigned i = 0; i < length; ++i) hex += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return hex;
}

FileFacts ReadFacts(Bytes data, const std::string& source) {
    FileFacts f;
    // The hash is taken over the bytes exactly as given, before any unwrapping.
    f.sha256 = Sha256Hex(data);
    const Decoded d = Decode(data);
    try {
        // Timeline errors are rejected the same way as decoding errors, so a file that decodes but
        // cannot be analysed is not stored.
        f.timelines = ReadTimelines(d.card.get(), d.vu.get(), d.vu2.get(), source);
    } catch (const VYTachoData::TachoError& e) {
        throw RejectedFile("error " + std::to_string(e.Number()) + ": " + e.what());
    }
    tachodump::Summary summary;
    std::vector<std::string> parts;
    if (d.card) {
        summary = tachodump::SummaryOf(*d.card);
        f.kind = "card";
        f.generation = d.card->TachographG2() ? 2 : 1;
        f.card = CardFactsOf(*d.card, f.timelines);
        f.subject = f.card->number;
        // A card is stored under its card number, so a card without one cannot be filed.
        if (f.subject.empty()) throw RejectedFile("the card file names no card number");
        std::int64_t lastDay = 0, firstDay = 0;
        for (const SubjectPart& part : f.timelines.parts)
            if (!part.slot && part.key == f.card->driverKey && part.end > part.begin)
                firstDay = DayOf(part.begin), lastDay = DayOf(part.end - 1);
        f.downloadTime = lastDay;
        if (const auto driver = d.card->DriverCard(); driver && driver->LastCardDownload())
            f.downloadTime = std::max<std::int64_t>(lastDay, static_cast<std::uint32_t>(driver->LastCardDownload()->LastCardDownloadTime()->Value()));
        // The day of the download goes on after it: covered are the days before.
        if (firstDay && DayOf(f.downloadTime) > firstDay) f.coverBegin = firstDay, f.coverEnd = DayOf(f.downloadTime) - kDaySeconds;
    } else {
        f.kind = "vu";
        VehicleFacts v;
        if (d.vu) {
            summary = tachodump::SummaryOf(*d.vu);
            if (const auto overview = d.vu->Overview()) {
                v.vin = Trimmed(overview->VehicleIdentificationNumber()->ToString());
                v.registration = Trimmed(overview->VehicleRegistrationIdentification()->VehicleRegistrationNumber()->ToString());
                // For a Gen1 VU, the download time is the overview's current time; without an
                // overview it stays unset.
                f.downloadTime = static_cast<std::uint32_t>(overview->CurrentDateTime()->Value());
            }
            if (const auto technical = d.vu->TechnicalData()) {
                const auto& id = *technical->VuIdentification();
                const Bytes serial = id.VuSerialNumber()->Value();
                static constexpr char kHex[] = "0123456789ABCDEF";
                // Upper-case hex here, unlike Sha256Hex.
                for (std::uint8_t b : serial) v.unitSerial += {kHex[b >> 4], kHex[b & 15]};
                v.unitPartNumber = Trimmed(id.VuPartNumber()->ToString());
            }
        } else if (d.vu2) {
            summary = tachodump::SummaryOf(*d.vu2);
            f.generation = 2;
            v.vin = Gen2Text(*d.vu2, "VehicleIdentificationNumber", "vehicleIdentificationNumber");
            v.registration = Gen2Text(*d.vu2, "VehicleRegistrationNumber", "vehicleRegistrationNumber");
            f.downloadTime = Gen2Time(*d.vu2);
        } else {
            throw RejectedFile("the file holds neither a card nor a VU download");
        }
        // A VU download is stored under the VIN, so it needs one.
        if (v.vin.empty()) throw RejectedFile("the VU download names no vehicle (no overview)");
        f.subject = v.vin;
        std::int64_t first = 0, last = 0;
        for (const SubjectPart& part : f.timelines.parts)
            if (part.slot && part.end > part.begin) {
                first = first ? std::min(first, DayOf(part.begin)) : DayOf(part.begin);
                last = std::max(last, DayOf(part.end - 1));
            }
        // Clamped to the day before the download day. Example: slots spanning D to D plus 10 days,
        // downloaded on D plus 3 days, give last = D plus 2 days.
        if (f.downloadTime) last = std::min(last, DayOf(f.downloadTime) - kDaySeconds);
        // No coverage is set when no slot part was found or the clamp left no full day.
        if (first && last >= first) f.coverBegin = first, f.coverEnd = last;
        f.vehicle = std::move(v);
    }
    // Digests are stored only for covered days: a card uses the drivers' digests, a VU the slots'
    // digests.
    if (f.coverBegin) f.days = f.timelines.Digests(f.kind == "card", *f.coverBegin, *f.coverEnd);
    for (const auto& b : summary.blocks)
        if (std::find(parts.begin(), parts.end(), b.block) == parts.end()) parts.push_back(b.block);
    for (const auto& p : parts) f.parts += (f.parts.empty() ? "" : ",") + p;
    f.verification = VerificationJson(summary);
    // 1 when field errors were tolerated or any block failed verification, otherwise 0.
    f.exitClass = d.fieldErrors || !summary.AllValid() ? 1 : 0;
    // Moved in last, because the hash and the decoding above read data first.
    f.data = std::move(data);
    return f;
}

}  // namespace corvane::archive
