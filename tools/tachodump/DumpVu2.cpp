/*
 * Turns a decoded second-generation VU download into the object tree and the summary lines. PutVu2
 * walks the blocks in the order Blocks() gives them, writing each block's TREP, name and offset,
 * then hands every record array to the library's visitor through a RecordTreeWriter.
 * Vu2Validations runs the library's check and converts each of its lines with Gen2Line, naming the
 * block together with its TREP.
 */
#include "DumpVu2.h"

#include <memory>

#include "RecordTreeWriter.h"
#include "values/modConvert.h"
#include "vu2/VuValidation.h"

namespace tachodump {
namespace {

using namespace VYTachoData;

// One byte as two hexadecimal digits with an h suffix, the form TREPs take in the tree and in
// block names.
std::string TrepText(std::uint8_t trep) { return modConvert::StringToHex(ByteView(&trep, 1)) + "h"; }

}  // namespace

void PutVu2(DumpContext& c, const Gen2::VuDownload& download) {
    TreeWriter& out = c.out;
    const std::string& language = c.language;
    RecordTreeWriter records(c);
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

namespace {

// "VuActivitiesSecondGen (22h)", as the summary names a block.
std::string BlockName(const Gen2::BlockValidation& line) {
    return std::string(line.block) + " (" + TrepText(line.trep) + ")";
}

}  // namespace

std::vector<BlockValidation> Vu2Validations(const Gen2::VuDownload& download) {
    std::vector<BlockValidation> out;
    for (const auto& line : Gen2::Validate(download)) {
        out.push_back(Gen2Line(BlockName(line), line.result));
    }
    return out;
}

}  // namespace tachodump
