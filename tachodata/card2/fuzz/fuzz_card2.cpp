// Any byte string of second-generation card entries either decodes or raises
// a TachoError; the decoded tree is walked as tachodump walks it.
#include <cstddef>
#include <cstdint>

#include "card/Card.h"
#include "records/RecordVisitor.h"
#include "values/SignatureChecks.h"

namespace {

// Reads every value, as an output would.
class Reader : public VYTachoData::records::RecordVisitor {
public:
    void Begin(std::string_view) override {}
    void End() override {}
    void BeginList(std::string_view) override {}
    void EndList() override {}
    void Text(std::string_view, std::string_view value) override { size_ += value.size(); }
    void Number(std::string_view, std::int64_t) override { ++size_; }
    void Code(std::string_view, std::int64_t, std::string_view text) override { size_ += text.size(); }
    void Null(std::string_view) override {}
    std::size_t size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // ECDSA checks only slow the search down; decoding is what is under test.
    VYTachoData::SignatureChecks off(false);
    // Every entry of the input is taken as a second-generation one, so the
    // search need not find the entry types.
    VYTachoData::Bytes file(data, data + size);
    for (std::size_t at = 0; at + 5 <= file.size(); at += 5 + (file[at + 3] << 8 | file[at + 4]))
        file[at + 2] = static_cast<std::uint8_t>(2 + (file[at + 2] & 1));
    VYTachoData::Card card;
    try {
        card.setValue(file);
    } catch (const VYTachoData::TachoError&) {
    }
    if (const auto application = card.TachographG2()) {
        Reader reader;
        for (const auto& ef : application->EFs()) {
            if (ef.head) VYTachoData::records::VisitRecord(reader, "Content", *ef.head, "EN");
            for (const auto& item : ef.items) VYTachoData::records::VisitRecord(reader, "Item", item, "EN");
        }
        if (application->CardDriverActivity())
            for (int i = 1; i <= application->CardDriverActivity()->Count(); ++i)
                reader.size_ += application->CardDriverActivity()->Item(i)->ActivityChangeData()->Count();
    }
    return 0;
}
