#include "DumpSummary.h"

#include <algorithm>

#include "DumpCard.h"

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

bool Summary::AllValid() const {
    return unsignedReason.empty() &&
           std::all_of(blocks.begin(), blocks.end(), [](const BlockValidation& b) { return b.valid; });
}

Summary SummaryOf(const Vu& vu) {
    Summary s{VuValidations(vu), CertificateTypeName(vu.CertificateType()), {}};
    // Without an overview there are no certificates to check any block with.
    if (!vu.Overview())
        s.unsignedReason = "no certificates";
    else if (!AnyVuSignature(vu))
        s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Card& card) {
    Summary s{CardValidations(card), CertificateTypeName(card.CertificateType()), {}};
    const CardObject* object = CardObjectOf(card);
    if (!object || !object->CardCertificate() || !object->MemberStateCertificate())
        s.unsignedReason = "no certificates";
    else if (std::none_of(s.blocks.begin(), s.blocks.end(), [](const BlockValidation& b) { return b.carriesSignature; }))
        s.unsignedReason = "no signatures";
    return s;
}

Summary SummaryOf(const Container& container) {
    if (container.Card()) return SummaryOf(*container.Card());
    if (container.Vu()) return SummaryOf(*container.Vu());
    return Summary{{}, "none", "no signatures"};
}

void PrintSummary(std::ostream& out, const Summary& summary) {
    if (!summary.unsignedReason.empty()) {
        out << "Validation: unsigned (" << summary.unsignedReason << ")\n";
        return;
    }
    out << "Validation:\n";
    for (const auto& line : summary.blocks)
        out << "  " << line.block << ": " << (line.valid ? "valid" : "INVALID") << " " << summary.certificate << "\n";
}

void AddSummary(nlohmann::ordered_json& document, const Summary& summary) {
    auto& lines = document["Validation"] = nlohmann::ordered_json::array();
    if (!summary.unsignedReason.empty()) {
        document["Unsigned"] = summary.unsignedReason;
        return;
    }
    for (const auto& line : summary.blocks)
        lines.push_back({{"Block", line.block}, {"Valid", line.valid}, {"Certificate", summary.certificate}});
}

}  // namespace tachodump
