/*
 * Builds the one-line summary of a card download file. The line holds the holder's name and
 * issuing body from the card's identity and the card number. If the bytes decode as a card, it
 * adds the count of activity day records and the state of the signatures. A decoding failure does
 * not stop the summary: it ends the line with the decoder's message.
 */
#include "CardSummary.h"

#include "CardFiling.h"
#include "DumpSummary.h"
#include "card/Card.h"
#include "values/TachoError.h"

namespace cardreader {
namespace {

// Day records in Driver_Activity_Data: the newer of the two generations'
// counts, which share the records.
int ActivityDays(const VYTachoData::Card& card) {
    std::shared_ptr<VYTachoData::CardDriverActivity> activity;
    if (card.DriverCard()) activity = card.DriverCard()->CardDriverActivity();
    // When both accessors return data, the workshop card's activity wins because it is assigned
    // last. With neither, the count is 0.
    if (card.WorkshopCard()) activity = card.WorkshopCard()->CardDriverActivity();
    return activity ? activity->NoOfActivityDaylyRecords() : 0;
}

std::string SignatureState(const VYTachoData::Card& card) {
    const tachodump::Summary summary = tachodump::SummaryOf(card);
    // An unsigned reason takes precedence, so the block checks are not reported.
    if (!summary.unsignedReason.empty()) return "unsigned (" + summary.unsignedReason + ")";
    const std::string keys = summary.certificate == "test" ? " (test keys)" : summary.certificate == "none" ? " (unknown root)" : "";
    if (summary.AllValid()) return "signatures valid" + keys;
    std::size_t invalid = 0;
    for (const auto& block : summary.blocks) invalid += !block.valid;
    // Counts the failing blocks. For example, one bad block out of 5 gives "signatures INVALID (1
    // of 5)" followed by the key note.
    return "signatures INVALID (" + std::to_string(invalid) + " of " + std::to_string(summary.blocks.size()) + ")" + keys;
}

}  // namespace

std::string CardSummary(VYTachoData::ByteView cardFile) {
    const CardIdentity who = IdentityOf(cardFile);
    std::string holder = who.surname + (who.firstNames.empty() ? "" : " " + who.firstNames);
    // The issuing body goes in parentheses after a name, or stands alone when no name is known.
    if (!who.body.empty()) holder = holder.empty() ? who.body : holder + " (" + who.body + ")";
    std::string line = (holder.empty() ? "unknown holder" : holder) + ", card " + who.number;
    VYTachoData::Card card;
    try {
        card.setValue(cardFile);
    } catch (const VYTachoData::TachoError& e) {
        return line + ", not decodable: " + e.what();
    }
    return line + ", " + std::to_string(ActivityDays(card)) + " days, " + SignatureState(card);
}

}  // namespace cardreader
