#include "vu2/VuValidation.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace VYTachoData::Gen2 {
namespace {

// Below this many blocks per thread, starting threads costs more than it saves.
constexpr std::size_t kBlocksPerThread = 16;

// The first record of that array in the overview, or empty.
ByteView RecordOf(const VuBlock* overview, std::uint8_t recordType) {
    const records::RecordArray* array = overview ? overview->Find(recordType) : nullptr;
    if (!array || array->NoOfRecords() == 0) return {};
    return (*array)[0].Raw();
}

// The overview's currentDateTime: when the VU signed the download.
std::optional<std::uint32_t> DownloadTime(const VuBlock* overview) {
    const ByteView time = RecordOf(overview, kCurrentDateTime);
    if (time.size() != 4) return std::nullopt;
    return std::uint32_t{time[0]} << 24 | std::uint32_t{time[1]} << 16 | std::uint32_t{time[2]} << 8 | time[3];
}

}  // namespace

std::vector<BlockValidation> Validate(const VuDownload& download, unsigned threads) {
    const VuBlock* overview = download.Overview();
    const ByteView msca = RecordOf(overview, kMemberStateCertificate);
    const ByteView vu = RecordOf(overview, kVuCertificate);
    // One chain serves every block; then each block's own signature.
    const Gen2Verification chain = VerifyGen2Chain(msca, vu, {}, {Gen2Signer::Vu, DownloadTime(overview)});
    const std::vector<VuBlock>& blocks = download.Blocks();
    std::vector<BlockValidation> out;
    out.reserve(blocks.size());
    for (const VuBlock& block : blocks) out.push_back({block.Trep(), block.Decl().name, chain});
    if (!chain.valid) return out;
    // Each verification writes only its own line.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < blocks.size();) {
            if (VerifyGen2Signature(vu, blocks[i].SignedBytes(download.Data()), blocks[i].Signature())) continue;
            out[i].result.valid = false;
            out[i].result.failed = "signature";
            out[i].result.reason = "does not verify under the VU certificate";
        }
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, blocks.size() / kBlocksPerThread));
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
    }
    return out;
}

}  // namespace VYTachoData::Gen2
