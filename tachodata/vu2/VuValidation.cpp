#include "vu2/VuValidation.h"

namespace VYTachoData::Gen2 {
namespace {

// The first certificate of that array in the overview, or empty.
ByteView CertificateOf(const VuBlock* overview, std::uint8_t recordType) {
    const records::RecordArray* array = overview ? overview->Find(recordType) : nullptr;
    if (!array || array->NoOfRecords() == 0) return {};
    return (*array)[0].Raw();
}

}  // namespace

std::vector<BlockValidation> Validate(const VuDownload& download) {
    const VuBlock* overview = download.Overview();
    const ByteView msca = CertificateOf(overview, kMemberStateCertificate);
    const ByteView vu = CertificateOf(overview, kVuCertificate);
    std::vector<BlockValidation> out;
    out.reserve(download.Blocks().size());
    for (const VuBlock& block : download.Blocks()) {
        BlockValidation line{block.Trep(), block.Decl().name, {}};
        if (msca.empty() || vu.empty())
            line.result.failed = "no certificate";
        else
            line.result = VerifyGen2SignedData(msca, vu, block.SignedBytes(download.Data()), block.Signature());
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace VYTachoData::Gen2
