#include "DumpSummary.h"

#include <algorithm>

#include "DumpCard.h"
#include "DumpCardG2.h"
#include "DumpVu2.h"

namespace tachodump {

using namespace VYTachoData;

namespace {

// A block "carries" a signature when its signature bytes came with the data.
template <class Block>
bool HasSignature(const std::shared_ptr<Block>& block) {
    return block && !block->Signature()->Value().empty();
}

bool AnyVuSignature(const Vu& vu) {
    bool any = HasSignature(vu.Overview()) || HasSignature(vu.EventsAndFaults()) || HasSignature(vu.DetailedSpeed()) ||
               HasSignature(vu.TechnicalData()) || HasSignature(vu.VehicleSpeedHistogram()) ||
               HasSignature(vu.EngineSpeedHistogram()) || HasSignature(vu.D1D2Status());
    if (vu.Activities())
        for (const auto& day : *vu.Activities()) any = any || HasSignature(day);
    return any;
}

}  // namespace

BlockValidation Gen2Line(std::string block, const Gen2Verification& verification) {
    BlockValidation line{std::move(block), verification.valid};
    line.certificate = std::string(RootName(verification.root));
    if (!verification.valid)
        line.reason = verification.failed + (verification.reason.empty() ? "" : ": " + verification.reason);
    line.note = verification.note;
    return line;
}

bool Summary::AllValid() const {
    return unsignedReason.empty() && unchecked.empty() &&
           std::all_of(blocks.begin(), blocks.end(), [](const BlockValidation& b) { return b.valid; });
}

Summary SummaryOf(const Vu& vu) {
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
    const bool firstCertified = object && object->CardCertificate() && object->MemberStateCertificate();
    // A card with only the second application is signed through its own chain.
    const bool secondSigned = card.TachographG2() && !CardG2Validations(*card.TachographG2()).empty();
    if (!firstCertified && !secondSigned && card.NationalSignatures())
        s.unchecked = "national signatures, not checked (no European chain)";
    else if (!firstCertified && !secondSigned)
        s.unsignedReason = "no certificates";
    else if (std::none_of(s.blocks.begin(), s.blocks.end(), [](const BlockValidation& b) { return b.carriesSignature; }))
        s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Gen2::VuDownload& download) {
    Summary s{Vu2Validations(download), "none", {}, "VU"};
    if (s.blocks.empty()) s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Container& container) {
    if (container.Card()) return SummaryOf(*container.Card());
    if (container.Vu()) return SummaryOf(*container.Vu());
    if (container.Vu2()) return SummaryOf(*container.Vu2());
    return Summary{{}, "none", "no signatures", {}};
}

void PutSummary(TreeWriter& out, bool json, const Summary& summary) {
    using VYTachoData::modCrypt::SignatureStep;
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
    const auto CertificateOf = [&](const BlockValidation& line) -> const std::string& {
        return line.certificate.empty() ? summary.certificate : line.certificate;
    };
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
            out.Text(line.block, (line.valid ? "valid " : "INVALID ") + CertificateOf(line) + (why.empty() ? "" : ", " + why) +
                                     (line.note.empty() ? "" : " (" + line.note + ")"));
        }
        out.End();
        return;
    }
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
