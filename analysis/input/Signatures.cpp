/*
 * Works out one signature state per input file by feeding each signable part through a Tally. The
 * card overload checks the elementary files of the driver or workshop application and each signed
 * second-generation EF. The VU overloads check the first-generation blocks or each result of
 * Gen2::Validate. Tally starts at Valid, keeps the first failure it sees, and falls back to
 * Unsigned only when no part carried a signature.
 */
#include "input/Signatures.h"

#include "vu2/VuValidation.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

// Collects parts: any signed part that fails makes the file invalid; no
// signed part at all leaves it unsigned.
class Tally {
public:
    explicit Tally(std::string file) { check_.file = std::move(file); }
    void Part(const std::string& name, bool carriesSignature, bool valid, const std::string& why = {}) {
        if (!carriesSignature) return;
        signed_ = true;
        // Only the first failing part sets the detail; later failures leave it as it is.
        if (!valid && check_.state != SignatureState::Invalid) {
            check_.state = SignatureState::Invalid;
            check_.detail = name + (why.empty() ? "" : ": " + why);
        }
    }
    FileCheck Result(std::string unsignedWhy = "no signatures") {
        // Unsigned applies only when no part was signed, so a file with both signed and unsigned
        // parts stays Valid or Invalid.
        if (!signed_) check_.state = SignatureState::Unsigned, check_.detail = std::move(unsignedWhy);
        return check_;
    }

private:
    FileCheck check_{{}, SignatureState::Valid, {}};
    bool signed_ = false;
};

template <class Block>
void Add(Tally& t, const std::string& name, const std::shared_ptr<Block>& block) {
    // A part counts as signed when its signature bytes are not empty. A null block is skipped.
    if (block) t.Part(name, !block->Signature()->Value().empty(), block->Validation());
}

}  // namespace

FileCheck CheckSignatures(const Card& card, const std::string& file) {
    Tally t(file);
    // The driver application is preferred; a card with neither application checks only its
    // second-generation EFs.
    const CardObject* object = card.DriverCard() ? static_cast<const CardObject*>(card.DriverCard().get())
                               : card.WorkshopCard() ? static_cast<const CardObject*>(card.WorkshopCard().get())
                                                     : nullptr;
    if (object)
        for (const auto& [name, fid] : {std::pair<const char*, std::uint16_t>{"Identification", CardFid::Identification},
                                        {"DriverActivityData", CardFid::DriverActivityData},
                                        {"VehiclesUsed", CardFid::VehiclesUsed},
                                        {"Places", CardFid::Places},
                                        {"EventsData", CardFid::EventsData},
                                        {"FaultsData", CardFid::FaultsData},
                                        {"SpecificConditions", CardFid::SpecificConditions}})
            Add(t, name, object->EF(fid));
    if (card.TachographG2())
        for (const Gen2::CardG2EF& ef : card.TachographG2()->EFs())
            if (ef.Signed()) t.Part("TachographG2." + std::string(ef.Name()), true, ef.verification.valid, ef.verification.failed);
    return t.Result();
}

FileCheck CheckSignatures(const Vu& vu, const std::string& file) {
    Tally t(file);
    Add(t, "Overview", vu.Overview());
    if (vu.Activities())
        for (const auto& day : *vu.Activities()) Add(t, "Activity " + day->TimeReal()->ToString("yyyy-mm-dd"), day);
    Add(t, "EventsAndFaults", vu.EventsAndFaults());
    Add(t, "TechnicalData", vu.TechnicalData());
    // Without an overview block, an unsigned VU reports "no certificates" instead.
    return t.Result(vu.Overview() ? "no signatures" : "no certificates");
}

FileCheck CheckSignatures(const Gen2::VuDownload& vu, const std::string& file) {
    Tally t(file);
    // Each validated block counts as signed, so this overload is Unsigned only when Validate
    // returns no lines.
    for (const auto& line : Gen2::Validate(vu)) t.Part(std::string(line.block), true, line.result.valid, line.result.failed);
    return t.Result();
}

}  // namespace corvane::analysis
