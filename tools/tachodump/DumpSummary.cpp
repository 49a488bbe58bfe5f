/*
 * Builds the pieces that open and close a dump from a decoded file. A Headline gives the file's
 * kind, generation, holder or vehicle and the period it covers. A Summary holds one
 * BlockValidation per signed block or EF, plus a reason when the data is unsigned or its
 * signatures are not checked. HeadlineOf and SummaryOf each have overloads for a first-generation
 * VU, a second-generation VU download, a card and a container, and the container overloads forward
 * to the payloads it holds. PutHeadline condenses a Summary into one Signatures text, and
 * PutSummary writes the per-block lines, in one shape for text and another for JSON.
 */
#include "DumpSummary.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "DumpCard.h"
#include "DumpCardG2.h"
#include "DumpVu2.h"
#include "card/CardEntry.h"
#include "card/CardIdentification.h"

namespace tachodump {

using namespace VYTachoData;

namespace {

// A block "carries" a signature when its signature bytes came with the data.
template <class Block>
bool HasSignature(const std::shared_ptr<Block>& block) {
    // An empty signature value counts as no signature, so a block that is present but came without
    // its signature bytes does not carry one.
    return block && !block->Signature()->Value().empty();
}

// True when any of the listed blocks, or any activity day, has signature bytes. TREP12 and TREP15
// are not looked at.
bool AnyVuSignature(const Vu& vu) {
    bool any = HasSignature(vu.Overview()) || HasSignature(vu.EventsAndFaults()) || HasSignature(vu.DetailedSpeed()) ||
               HasSignature(vu.TechnicalData()) || HasSignature(vu.VehicleSpeedHistogram()) ||
               HasSignature(vu.EngineSpeedHistogram()) || HasSignature(vu.D1D2Status());
    // Once any is true, the || no longer calls HasSignature for the remaining days.
    if (vu.Activities())
        for (const auto& day : *vu.Activities()) any = any || HasSignature(day);
    return any;
}

// yyyy-mm-dd of seconds since 1970 (UTC).
std::string Day(std::int64_t seconds) {
    // Only the low 32 bits of seconds are used, read as unsigned, before they become a time_t. For
    // example, 86400 gives 1970-01-02.
    const std::time_t t = static_cast<std::time_t>(static_cast<std::uint32_t>(seconds));
    std::tm utc{};
    // gmtime_r fills the caller's tm with UTC calendar fields instead of using the static buffer
    // that gmtime shares.
    gmtime_r(&t, &utc);
    // Ten characters and the terminator need 11 bytes, which fits in 16 for four-digit years.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// Joins the two parts with between only when both are non-empty. Joined("A", "B", ", ") gives "A,
// B", Joined("", "B", ", ") gives "B", and Joined("A", "", ", ") gives "A".
std::string Joined(std::string a, const std::string& b, std::string_view between) {
    if (a.empty()) return b;
    return b.empty() ? a : a.append(between).append(b);
}

// The first record's field of the overview's array of that type, or null.
std::optional<records::Field> OverviewField(const Gen2::VuDownload& download, std::uint8_t type, std::string_view path) {
    // Any missing step gives nullopt instead of a field: no overview block, no array of that type,
    // an array with no records, or an array without a declaration. Only record 0 is read.
    const Gen2::VuBlock* overview = download.Overview();
    const records::RecordArray* array = overview ? overview->Find(type) : nullptr;
    if (!array || array->NoOfRecords() == 0 || !array->Decl()) return std::nullopt;
    return (*array)[0][path];
}

}  // namespace

// Reads only the overview block. Without it, the headline keeps its kind and generation 1, and
// holder, vehicle and period stay empty, so PutHeadline leaves them out.
Headline HeadlineOf(const Vu& vu) {
    Headline h;
    h.kind = "VU download";
    if (const auto& overview = vu.Overview()) {
        const auto& registration = *overview->VehicleRegistrationIdentification();
        // Vehicle is the VIN and the registration number joined by ", ", or whichever of the two
        // is non-empty.
        h.vehicle = Joined(overview->VehicleIdentificationNumber()->ToString(),
                           registration.VehicleRegistrationNumber()->ToString(), ", ");
        const auto& period = *overview->VuDownloadablePeriod();
        // The period's ends are the downloadable period's minimum and maximum times, cut down to
        // dates by Day.
        h.from = Day(period.MinDownloadableTime()->Value());
        h.to = Day(period.MaxDownloadableTime()->Value());
    }
    return h;
}

// A second-generation download is read through the overview block's record arrays, looked up by
// record type and field path, rather than through typed accessors.
Headline HeadlineOf(const Gen2::VuDownload& download) {
    Headline h;
    h.kind = "VU download";
    h.generation = 2;
    // A field that is missing or not Present gives an empty text, which Joined then leaves out.
    const auto text = [&](std::uint8_t type, std::string_view path) {
        const auto field = OverviewField(download, type, path);
        return field && field->Present() ? field->ToString() : std::string();
    };
    std::string registration = text(Gen2::kVehicleRegistrationIdentification, "vehicleRegistrationNumber");
    // The registration number is taken from the registration identification record first. When
    // that gives nothing, it is taken from the registration number record.
    if (registration.empty()) registration = text(Gen2::kVehicleRegistrationNumber, "vehicleRegistrationNumber");
    h.vehicle = Joined(text(Gen2::kVehicleIdentificationNumber, "vehicleIdentificationNumber"), registration, ", ");
    const auto from = OverviewField(download, Gen2::kVuDownloadablePeriod, "minDownloadableTime");
    const auto to = OverviewField(download, Gen2::kVuDownloadablePeriod, "maxDownloadableTime");
    // The period is set only when both ends are present, so from and to are either both filled or
    // both empty.
    if (from && to && from->Present() && to->Present()) {
        h.from = Day(from->Value());
        h.to = Day(to->Value());
    }
    return h;
}

// The kind starts as "card" and is narrowed by the card's type flags. The holder text depends on
// which identification EF class the card object holds, found by dynamic_cast.
Headline HeadlineOf(const Card& card) {
    Headline h;
    h.kind = "card";
    // Generation 2 is set whenever the second-generation application is present, even if the first
    // one is there too.
    h.generation = card.TachographG2() ? 2 : 1;
    const auto name = [](const HolderName& n) {
        return Joined(n.HolderSurename()->ToString(), n.HolderFirstNames()->ToString(), ", ");
    };
    const CardObject* object = CardObjectOf(card);
    // Without a card object, ef is null, every dynamic_cast below fails and holder stays empty.
    const auto ef = object ? object->EF(CardFid::Identification) : nullptr;
    // The flags are tested in this order and each true one overwrites the kind, so if several are
    // set the last true one wins.
    if (card.DriverCard()) h.kind = "driver card";
    if (card.WorkshopCard()) h.kind = "workshop card";
    if (card.ControlCard()) h.kind = "control card";
    if (card.CompanyCard()) h.kind = "company card";
    if (const auto* d = dynamic_cast<const DriverCardIdentification*>(ef.get())) {
        h.holder = name(*d->DriverCardHolderIdentification()->CardHolderName());
    } else if (const auto* w = dynamic_cast<const WorkshopCardIdentification*>(ef.get())) {
        const auto& holder = *w->WorkshopCardHolderIdentification();
        // Workshop and control card holders are written as the organisation, then ": ", then the
        // person as "surname, first names".
        h.holder = Joined(holder.WorkshopName()->ToString(), name(*holder.CardHolderName()), ": ");
    } else if (const auto* k = dynamic_cast<const ControlCardIdentification*>(ef.get())) {
        const auto& holder = *k->ControlCardHolderIdentification();
        h.holder = Joined(holder.ControlBodyName()->ToString(), name(*holder.CardHolderName()), ": ");
    } else if (const auto* m = dynamic_cast<const CompanyCardIdentification*>(ef.get())) {
        // A company card names only the company, not a person.
        h.holder = m->CompanyCardHolderIdentification()->CompanyName()->ToString();
    }
    return h;
}

// The card, VU and second-generation VU headlines are tried in that order, each replacing the one
// before. With none of them, the kind stays "container".
Headline HeadlineOf(const Container& container) {
    Headline h;
    h.kind = "container";
    if (container.Card()) h = HeadlineOf(*container.Card());
    if (container.Vu()) h = HeadlineOf(*container.Vu());
    if (container.Vu2()) h = HeadlineOf(*container.Vu2());
    // Card files come this way too; only a container has an information record.
    if (container.VYInfo() && h.kind != "container") h.kind = "container (" + h.kind + ")";
    return h;
}

void PutHeadline(TreeWriter& out, const Headline& headline, const Summary& summary) {
    out.Begin("Summary");
    out.Text("Kind", headline.kind);
    out.Number("Generation", headline.generation);
    if (!headline.holder.empty()) out.Text("Holder", headline.holder);
    if (!headline.vehicle.empty()) out.Text("Vehicle", headline.vehicle);
    // Period is written only when from is set. HeadlineOf sets from and to together, so to is then
    // filled as well.
    if (!headline.from.empty()) out.Text("Period", headline.from + " .. " + headline.to);
    // Counts the failed blocks for the INVALID text.
    const auto invalid = std::count_if(summary.blocks.begin(), summary.blocks.end(),
                                       [](const BlockValidation& b) { return !b.valid; });
    // Signatures is chosen in this order: the unchecked text, then unsigned with its reason, then
    // INVALID with counts, then valid. For example, 2 failed blocks out of 9 give "INVALID: 2 of 9
    // blocks". Valid names the first block's certificate, or the summary's certificate when that
    // block has none.
    if (!summary.unchecked.empty())
        out.Text("Signatures", summary.unchecked);
    else if (!summary.unsignedReason.empty())
        out.Text("Signatures", "unsigned (" + summary.unsignedReason + ")");
    else if (invalid > 0)
        out.Text("Signatures", "INVALID: " + std::to_string(invalid) + " of " + std::to_string(summary.blocks.size()) +
                                   " blocks");
    else
        out.Text("Signatures", "valid (" +
                                   (summary.blocks.empty() || summary.blocks[0].certificate.empty()
                                        ? summary.certificate
                                        : summary.blocks[0].certificate) +
                                   ")");
    out.End();
}

// Turns a second-generation verification into a validation line whose certificate is the name of
// the verification's root. For a failure, the reason is the failed text, plus ": " and the detail
// when there is one: failed X with reason Y gives "X: Y".
BlockValidation Gen2Line(std::string block, const Gen2Verification& verification) {
    BlockValidation line{std::move(block), verification.valid};
    line.certificate = std::string(RootName(verification.root));
    if (!verification.valid)
        line.reason = verification.failed + (verification.reason.empty() ? "" : ": " + verification.reason);
    line.note = verification.note;
    return line;
}

// Data that is unsigned or unchecked is never all valid, even when no block has failed.
bool Summary::AllValid() const {
    return unsignedReason.empty() && unchecked.empty() &&
           std::all_of(blocks.begin(), blocks.end(), [](const BlockValidation& b) { return b.valid; });
}

// The unsigned reason looks only at the download as a whole. With an overview and any signature
// bytes it stays empty, and the block lines decide validity.
Summary SummaryOf(const Vu& vu) {
    // The members are, in order, blocks, certificate type name, unsignedReason and equipment.
    // Equipment "VU" names the equipment certificate in failure texts.
    Summary s{VuValidations(vu), CertificateTypeName(vu.CertificateType()), {}, "VU"};
    // Without an overview there are no certificates to check any block with.
    if (!vu.Overview())
        s.unsignedReason = "no certificates";
    else if (!AnyVuSignature(vu))
        s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Card& card) {
    Summary s{CardValidations(card), CertificateTypeName(card.CertificateType()), {}, "card"};
    const CardObject* object = CardObjectOf(card);
    // The first application counts as certified only when the card object has both the card
    // certificate and the member-state certificate.
    const bool firstCertified = object && object->CardCertificate() && object->MemberStateCertificate();
    // A card with only the second application is signed through its own chain.
    const bool secondSigned = card.TachographG2() && !CardG2Validations(*card.TachographG2()).empty();
    // A card with neither certified application is reported as unchecked when it has national
    // signatures, and otherwise as having no certificates. A certified card whose block lines all
    // lack signature bytes is reported as having no signatures.
    if (!firstCertified && !secondSigned && card.NationalSignatures())
        s.unchecked = "national signatures, not checked (no European chain)";
    else if (!firstCertified && !secondSigned)
        s.unsignedReason = "no certificates";
    else if (std::none_of(s.blocks.begin(), s.blocks.end(), [](const BlockValidation& b) { return b.carriesSignature; }))
        s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Gen2::VuDownload& download) {
    // A second-generation download has no certificate-type value here, so "none" is used.
    Summary s{Vu2Validations(download), "none", {}, "VU"};
    // An empty list of validations makes the download unsigned.
    if (s.blocks.empty()) s.unsignedReason = "no signatures";
    return s;
}

// Returns the summary of the first payload present, checking card, then VU, then the
// second-generation VU. A container with none of them is unsigned and has no equipment name.
Summary SummaryOf(const Container& container) {
    if (container.Card()) return SummaryOf(*container.Card());
    if (container.Vu()) return SummaryOf(*container.Vu());
    if (container.Vu2()) return SummaryOf(*container.Vu2());
    return Summary{{}, "none", "no signatures", {}};
}

void PutSummary(TreeWriter& out, bool json, const Summary& summary) {
    using VYTachoData::modCrypt::SignatureStep;
    // The failure text of a line is empty when the line is valid. Otherwise it is the line's own
    // reason when there is one, "signature missing" when the block carried no signature, or a text
    // for the failed step, where the equipment certificate is named by the summary, for example
    // "VU certificate failed".
    const auto failed = [&](const BlockValidation& line) -> std::string {
        if (line.valid) return {};
        if (!line.reason.empty()) return line.reason;
        if (!line.carriesSignature) return "signature missing";
        switch (line.failed) {
            case SignatureStep::MemberStateCertificate: return "member-state certificate failed";
            case SignatureStep::EquipmentCertificate: return summary.equipment + " certificate failed";
            case SignatureStep::Signature: return "signature failed";
            case SignatureStep::None: break;
        }
        return {};
    };
    // A block that names its own certificate shows that name; otherwise the summary's certificate
    // type is shown. The result is a reference into line or summary, both of which outlive its
    // use.
    const auto CertificateOf = [&](const BlockValidation& line) -> const std::string& {
        return line.certificate.empty() ? summary.certificate : line.certificate;
    };
    // For text output, unchecked or unsigned data gets one Validation line and the function
    // returns. Otherwise Validation becomes an object with one member per block, named by the
    // block.
    if (!json) {
        if (!summary.unchecked.empty()) {
            out.Text("Validation", summary.unchecked);
            return;
        }
        if (!summary.unsignedReason.empty()) {
            out.Text("Validation", "unsigned (" + summary.unsignedReason + ")");
            return;
        }
        out.Begin("Validation");
        for (const auto& line : summary.blocks) {
            const std::string why = failed(line);
            // For example, a failed block under test certificates with a failed VU certificate
            // reads "INVALID test, VU certificate failed", and any note follows in brackets.
            out.Text(line.block, (line.valid ? "valid " : "INVALID ") + CertificateOf(line) + (why.empty() ? "" : ", " + why) +
                                     (line.note.empty() ? "" : " (" + line.note + ")"));
        }
        out.End();
        return;
    }
    // For JSON, the Validation array is always written, and it stays empty for unsigned or
    // unchecked data. The reason follows under its own key, Unsigned or Unchecked.
    out.BeginList("Validation");
    if (summary.unsignedReason.empty() && summary.unchecked.empty()) {
        for (const auto& line : summary.blocks) {
            out.Begin("");
            out.Text("Block", line.block);
            out.Boolean("Valid", line.valid);
            out.Text("Certificate", CertificateOf(line));
            if (const std::string why = failed(line); !why.empty()) out.Text("Failed", why);
            if (!line.note.empty()) out.Text("Note", line.note);
            out.End();
        }
    }
    out.EndList();
    if (!summary.unsignedReason.empty()) out.Text("Unsigned", summary.unsignedReason);
    if (!summary.unchecked.empty()) out.Text("Unchecked", summary.unchecked);
}

}  // namespace tachodump
