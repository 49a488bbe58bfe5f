// Any byte string either decodes as a second-generation VU download or
// raises a TachoError; a decoded download is walked field by field, as
// tachodump shows it, in both languages.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "records/RecordVisitor.h"
#include "vu2/VuDownload.h"

namespace {

// Touches every value the tools would print.
class Sink : public VYTachoData::records::RecordVisitor {
public:
    void Begin(std::string_view) override {}
    void End() override {}
    void BeginList(std::string_view) override {}
    void EndList() override {}
    void Text(std::string_view, std::string_view v) override { total_ += v.size(); }
    void Number(std::string_view, std::int64_t v) override { total_ += static_cast<std::size_t>(v); }
    void Code(std::string_view, std::int64_t v, std::string_view t) override { total_ += t.size() + v; }
    void Null(std::string_view) override {}

private:
    std::size_t total_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace VYTachoData;
    try {
        const Gen2::VuDownload download =
            Gen2::VuDownload::Decode(std::make_shared<const Bytes>(data, data + size));
        Sink sink;
        for (const auto& block : download.Blocks())
            for (const auto& array : block.Arrays())
                for (const char* language : {"EN", "DE"}) records::VisitRecordArray(sink, array, language);
    } catch (const TachoError&) {
    }
    return 0;
}
