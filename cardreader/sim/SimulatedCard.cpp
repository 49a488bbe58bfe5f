/*
 * Simulates a tachograph card from a card file. The constructor sorts the file's non-signature
 * entries into three DFs (the master file and the first- and second-generation applications, each
 * with its AID and generation flag) and cuts EFs as the Behaviour asks. Answer then acts as the
 * card, one APDU at a time. It first applies the Behaviour's faults (removal, muting, delay,
 * forced status words, endless 61xx). Dispatch then routes by INS to SELECT, the two READ BINARY
 * forms, UPDATE BINARY, hash and signature, or GET RESPONSE. The state shared between commands is
 * the current DF, the current EF, the EF last hashed and the bytes waiting for GET RESPONSE; Reset
 * clears all four.
 */
#include "SimulatedCard.h"

#include <algorithm>
#include <thread>

#include "card/CardEntry.h"

namespace cardsim {
namespace {

constexpr std::uint16_t kOk = 0x9000;

Bytes Status(std::uint16_t sw) { return {static_cast<std::uint8_t>(sw >> 8), static_cast<std::uint8_t>(sw)}; }

Bytes WithStatus(Bytes data, std::uint16_t sw) {
    data.push_back(static_cast<std::uint8_t>(sw >> 8));
    data.push_back(static_cast<std::uint8_t>(sw));
    return data;
}

// The EFs that go into the master file when their entry type is 0.
bool IsMasterFileEf(std::uint16_t fid) { return fid == 0x0002 || fid == 0x0005; }

}  // namespace

SimulatedCard::SimulatedCard(ByteView cardFile, Signer signer, Behaviour behaviour)
    : signer_(std::move(signer)), behaviour_(std::move(behaviour)), removed_(behaviour_.removeAfter == 0u) {
    dfs_ = {Df{{}, false, {}}, Df{{0xFF, 0x54, 0x41, 0x43, 0x48, 0x4F}, false, {}},
            Df{{0xFF, 0x53, 0x4D, 0x52, 0x44, 0x54}, true, {}}};
    VYTachoData::ForEachCardEntry(cardFile, [&](const VYTachoData::CardEntry& e) {
        // Signatures are not stored: the card computes each one with signer_ when asked.
        if (e.type % 2) return;  // signatures
        // A master-file FID with entry type 0 goes to dfs_[0], type 2 goes to the
        // second-generation DF, and any other even type goes to the first-generation DF. A later
        // entry with the same FID in the same DF replaces the earlier one.
        Df& df = IsMasterFileEf(e.fid) && e.type == 0 ? dfs_[0] : dfs_[e.type == 2 ? 2 : 1];
        Bytes& data = df.files[e.fid];
        data.assign(e.content.begin(), e.content.end());
        // Cutting only shortens an EF: a length at or beyond its size leaves it whole. It applies
        // to an EF with that FID in any DF.
        if (const auto cut = behaviour_.truncate.find(e.fid); cut != behaviour_.truncate.end() && cut->second < data.size())
            data.resize(cut->second);
    });
}

// The first byte of the first-generation Application_Identification, or 0 when that EF is absent
// or empty.
std::uint8_t SimulatedCard::CardType() const {
    const auto it = dfs_[1].files.find(0x0501);
    return it == dfs_[1].files.end() || it->second.empty() ? 0 : it->second.front();
}

void SimulatedCard::Reset() {
    currentDf_ = 0;
    currentEf_.reset();
    hashed_.reset();
    pending_.clear();
}

Bytes SimulatedCard::Answer(ByteView apdu) {
    // An empty answer stands for no card. Reset does not clear removed_.
    if (removed_) return {};
    // With removeAfter 3, commands 1 to 3 are answered and the fourth finds the card gone.
    if (behaviour_.removeAfter && commands_ >= *behaviour_.removeAfter) {
        removed_ = true;
        return {};
    }
    ++commands_;
    // commands_ is counted before the check, so with muteAfter 3 the fourth command and every
    // later one get no answer.
    if (behaviour_.muteAfter && commands_ > *behaviour_.muteAfter) return {};
    if (behaviour_.delay.count() > 0) std::this_thread::sleep_for(behaviour_.delay);
    // Too short to hold INS, so no rule or handler looks at the command.
    if (apdu.size() < 4) return Status(0x6700);
    if (behaviour_.moreDataForever)
        return apdu[1] == 0xC0 ? WithStatus(Bytes(apdu.size() > 4 && apdu[4] ? apdu[4] : 256, 0x55), 0x61FF) : Status(0x61FF);
    for (const StatusRule& rule : behaviour_.statusRules)
        if (rule.ins == apdu[1] && (!rule.fid || rule.fid == ConcernedFid(apdu))) return Status(rule.sw);
    Bytes answer = Dispatch(apdu);
    // A T=0 card announces its data and hands it out on GET RESPONSE.
    if (behaviour_.getResponse && apdu[1] != 0xC0 && answer.size() > 2) {
        pending_.assign(answer.begin(), answer.end() - 2);
        return Status(static_cast<std::uint16_t>(0x6100 | (pending_.size() & 0xFF)));
    }
    return answer;
}

std::optional<std::uint16_t> SimulatedCard::ConcernedFid(ByteView apdu) const {
    // A SELECT by a two-byte FID concerns that FID even before it succeeds. Any other command
    // concerns the current EF, which is empty before the first EF is selected.
    if (apdu[1] == 0xA4 && apdu.size() >= 7 && apdu[4] == 2) return static_cast<std::uint16_t>(apdu[5] << 8 | apdu[6]);
    return currentEf_;
}

Bytes SimulatedCard::Dispatch(ByteView apdu) {
    switch (apdu[1]) {
        case 0xA4: return Select(apdu);
        case 0xB0: return ReadBinary(apdu);
        case 0xB1: return ReadBinaryOdd(apdu);
        case 0xD6: return UpdateBinary(apdu);
        case 0x2A: return SecurityOperation(apdu);
        case 0xC0: {
            if (pending_.empty()) return Status(0x6985);
            // Hands out at most Le bytes (256 for Le 0 or none) and announces the rest. With 300
            // bytes waiting and Le 0, the card gives 256 with 612C, then 44 with 9000.
            const std::size_t n = std::min<std::size_t>(pending_.size(), apdu.size() > 4 && apdu[4] ? apdu[4] : 256);
            Bytes out(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
            return WithStatus(std::move(out), pending_.empty() ? kOk : static_cast<std::uint16_t>(0x6100 | (pending_.size() & 0xFF)));
        }
        default: return Status(0x6D00);
    }
}

Bytes SimulatedCard::Select(ByteView apdu) {
    // Lc must be present and all of its data must follow.
    if (apdu.size() < 5 || apdu.size() < 5u + apdu[4]) return Status(0x6700);
    const ByteView data = apdu.subspan(5, apdu[4]);
    const std::uint8_t p1 = apdu[2];
    if (p1 == 0x04) {  // by application identifier
        // Index 0 is the master file, which has no AID. A DF without files cannot be selected, so
        // a card file without second-generation entries has no second-generation application.
        for (std::size_t i = 1; i < dfs_.size(); ++i)
            if (!dfs_[i].files.empty() && std::equal(data.begin(), data.end(), dfs_[i].aid.begin(), dfs_[i].aid.end())) {
                currentDf_ = i;
                currentEf_.reset();
                return Status(kOk);
            }
        return Status(0x6A82);
    }
    if (data.size() != 2) return Status(0x6A86);
    const auto fid = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    // 3F00 returns to the master file with P1 0 or 1, from any DF.
    if ((p1 == 0x00 || p1 == 0x01) && fid == 0x3F00) {
        currentDf_ = 0;
        currentEf_.reset();
        return Status(kOk);
    }
    // P1 0 and 2 both look for the EF in the current DF only, so an EF of another DF is not found.
    if (p1 != 0x02 && p1 != 0x00) return Status(0x6A86);
    if (!dfs_[currentDf_].files.contains(fid)) return Status(0x6A82);
    currentEf_ = fid;
    return Status(kOk);
}

Bytes* SimulatedCard::CurrentEf() {
    if (!currentEf_) return nullptr;
    auto& files = dfs_[currentDf_].files;
    const auto it = files.find(*currentEf_);
    return it == files.end() ? nullptr : &it->second;
}

Bytes SimulatedCard::ReadBinary(ByteView apdu) {
    if (apdu.size() != 5) return Status(0x6700);
    if (apdu[2] & 0x80) return Status(0x6A81);  // short EF identifiers are not offered
    const Bytes* ef = CurrentEf();
    if (!ef) return Status(0x6986);
    // Bit 8 of P1 is clear here, so P1 and P2 form a 15-bit offset: at most 32,767.
    const std::size_t offset = static_cast<std::size_t>(apdu[2] << 8 | apdu[3]);
    std::size_t le = apdu[4] ? apdu[4] : 256;
    if (offset >= ef->size()) return Status(0x6B00);
    const std::size_t left = ef->size() - offset;
    // Asked for more than the file holds: the card names the right length.
    if (le > left) return Status(static_cast<std::uint16_t>(0x6C00 | (left & 0xFF)));
    // readLimit applies only after the 6Cxx check, so the card gives fewer bytes than asked and
    // still says 9000.
    if (behaviour_.readLimit) le = std::min(le, *behaviour_.readLimit);
    return WithStatus(Bytes(ef->begin() + static_cast<std::ptrdiff_t>(offset),
                            ef->begin() + static_cast<std::ptrdiff_t>(offset + le)),
                      kOk);
}

// 00 B1 0000 Lc 54 L offset Le: the current EF from the offset, answered as
// data object 53 with as many bytes as fit into Le.
Bytes SimulatedCard::ReadBinaryOdd(ByteView apdu) {
    if (!behaviour_.oddRead) return Status(0x6D00);
    if (apdu.size() < 6 || apdu.size() != 6u + apdu[4] || apdu[4] < 3) return Status(0x6700);
    if (apdu[2] != 0 || apdu[3] != 0) return Status(0x6A86);  // only the current EF
    const ByteView data = apdu.subspan(5, apdu[4]);
    // The data object must be tag 54 with a length of 1 to 3, and that length must fill the rest
    // of the data. The offset is read most significant byte first, so 54 02 80 00 gives 32,768.
    if (data[0] != 0x54 || data[1] != data.size() - 2 || data[1] > 3) return Status(0x6A80);
    std::size_t offset = 0;
    for (std::size_t i = 2; i < data.size(); ++i) offset = offset << 8 | data[i];
    const Bytes* ef = CurrentEf();
    if (!ef) return Status(0x6986);
    if (offset >= ef->size()) return Status(0x6B00);
    const std::size_t le = apdu.back() ? apdu.back() : 256;
    // The answer's tag and length take 2 bytes, or 3 when Le exceeds 129 and the length may need
    // the 81 form. Le 0 (256) therefore leaves 253 data bytes.
    std::size_t n = std::min(ef->size() - offset, le - (le > 129 ? 3 : 2));
    if (behaviour_.readLimit) n = std::min(n, *behaviour_.readLimit);
    Bytes out{0x53};
    if (n > 0x7F) out.push_back(0x81);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), ef->begin() + static_cast<std::ptrdiff_t>(offset),
               ef->begin() + static_cast<std::ptrdiff_t>(offset + n));
    return WithStatus(std::move(out), kOk);
}

Bytes SimulatedCard::UpdateBinary(ByteView apdu) {
    if (apdu.size() < 5 || apdu.size() != 5u + apdu[4]) return Status(0x6700);
    Bytes* ef = CurrentEf();
    if (!ef) return Status(0x6986);
    // Only Card_Download may be written without secure messaging.
    if (*currentEf_ != 0x050E && *currentEf_ != 0x0509) return Status(0x6982);
    const std::size_t offset = static_cast<std::size_t>(apdu[2] << 8 | apdu[3]);
    // The write must lie within the EF, so an EF never grows.
    if (offset + apdu[4] > ef->size()) return Status(0x6B00);
    std::copy(apdu.begin() + 5, apdu.end(), ef->begin() + static_cast<std::ptrdiff_t>(offset));
    return Status(kOk);
}

Bytes SimulatedCard::SecurityOperation(ByteView apdu) {
    // Records the DF and EF that the next signature covers; master-file EFs cannot be hashed.
    if (apdu[0] == 0x80 && apdu[2] == 0x90 && apdu[3] == 0x00) {  // PERFORM HASH OF FILE
        if (!CurrentEf() || currentDf_ == 0) return Status(0x6986);
        hashed_ = {currentDf_, *currentEf_};
        return Status(kOk);
    }
    if (apdu[0] == 0x00 && apdu[2] == 0x9E && apdu[3] == 0x9A) {  // PSO: COMPUTE DIGITAL SIGNATURE
        // A hash serves one signature only: hashed_ is cleared here, so the next signature needs a
        // new hash.
        if (!hashed_) return Status(0x6985);
        const Df& df = dfs_[hashed_->first];
        const Bytes& data = df.files.at(hashed_->second);
        hashed_.reset();
        // Signs the EF as it is now, after any cutting and any UPDATE BINARY since it was loaded.
        Bytes signature = signer_(data, df.secondGeneration);
        // Zero bytes pad a signature shorter than the set length; a longer one is cut.
        if (behaviour_.signatureLength) signature.resize(*behaviour_.signatureLength, 0);
        return WithStatus(std::move(signature), kOk);
    }
    return Status(0x6A86);
}

}  // namespace cardsim
