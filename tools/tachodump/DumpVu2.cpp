#include "DumpVu2.h"

#include <iostream>
#include <memory>

#include "RecordTreeWriter.h"
#include "records/RecordError.h"
#include "values/modConvert.h"
#include "vu2/VuValidation.h"

namespace tachodump {
namespace {

using namespace VYTachoData;

std::string TrepText(std::uint8_t trep) { return modConvert::StringToHex(ByteView(&trep, 1)) + "h"; }

void PutDownload(TreeWriter& out, const Gen2::VuDownload& download, const std::string& language) {
    RecordTreeWriter records(out);
    out.Begin("VuDownload");
    out.BeginList("Blocks");
    for (const Gen2::VuBlock& block : download.Blocks()) {
        out.Begin(block.Decl().name);
        out.Text("TREP", TrepText(block.Trep()));
        out.Text("Name", block.Decl().name);
        out.Number("Offset", static_cast<std::int64_t>(block.Offset()));
        out.BeginList("RecordArrays");
        for (const records::RecordArray& array : block.Arrays()) records::VisitRecordArray(records, array, language);
        out.EndList();
        out.End();
    }
    out.EndList();
    out.End();
}

// "VuActivitiesSecondGen (22h)", as the summary names a block.
std::string BlockName(const Gen2::BlockValidation& line) {
    return std::string(line.block) + " (" + TrepText(line.trep) + ")";
}

}  // namespace

int DumpVu2(const Bytes& data, const std::string& file, bool json, const std::string& language) {
    std::unique_ptr<Gen2::VuDownload> download;
    try {
        download = std::make_unique<Gen2::VuDownload>(Gen2::VuDownload::Decode(std::make_shared<const Bytes>(data)));
    } catch (const records::RecordError& e) {
        std::cerr << "tachodump: " << file << ": error " << e.Number() << " at byte offset " << e.Offset() << ": "
                  << e.what() << "\n";
        return 2;
    }
    const std::vector<Gen2::BlockValidation> lines = Gen2::Validate(*download);
    bool allValid = true;
    for (const auto& line : lines) allValid = allValid && line.result.valid;

    if (json) {
        JsonTreeWriter out;
        PutDownload(out, *download, language);
        nlohmann::ordered_json document = out.Result();
        auto& summary = document["Validation"] = nlohmann::ordered_json::array();
        for (const auto& line : lines) {
            nlohmann::ordered_json entry{{"Block", BlockName(line)},
                                         {"Valid", line.result.valid},
                                         {"Certificate", RootName(line.result.root)}};
            if (!line.result.valid) entry["Failed"] = line.result.failed + (line.result.reason.empty() ? "" : ": " + line.result.reason);
            summary.push_back(std::move(entry));
        }
        std::cout << document.dump(2) << "\n";
    } else {
        TextTreeWriter out(std::cout);
        PutDownload(out, *download, language);
        std::cout << "Validation:\n";
        for (const auto& line : lines) {
            std::cout << "  " << BlockName(line) << ": " << (line.result.valid ? "valid" : "INVALID") << " "
                      << RootName(line.result.root);
            if (!line.result.valid)
                std::cout << " (" << line.result.failed << (line.result.reason.empty() ? "" : ": " + line.result.reason)
                          << ")";
            std::cout << "\n";
        }
    }
    return allValid ? 0 : 1;
}

}  // namespace tachodump
