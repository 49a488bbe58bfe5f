#include "DumpCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "DumpContainer.h"
#include "DumpMany.h"
#include "DumpSummary.h"
#include "DumpVu.h"
#include "DumpVu2.h"
#include "InputFile.h"
#include "RecordTreeWriter.h"
#include "crypt/EccCertificate.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"
#include "filekind/FileKind.h"
#include "records/RecordError.h"
#include "vu2/BlockFraming.h"

namespace tachodump {
namespace {

using namespace VYTachoData;

struct Options {
    OutputFormat format;
    bool jsonLines = false;
    bool summaryOnly = false;
    std::string testRoot;
    std::string language = "EN";
    std::uint64_t maxSize = kDefaultMaxSize;
    std::vector<std::string> inputs;
    unsigned jobs = std::thread::hardware_concurrency();
};

// Where one file's output goes: its document, its messages, and in batch
// mode a "File" member naming it at the start of the document.
struct Sink {
    BufferedOutput& out;
    std::ostream& err;
    const std::string& file;
    bool named;
};

struct Outcome {
    int status;
    bool invalidSignature = false;
    bool skipped = false;
};

bool ParseSize(const std::string& text, std::uint64_t& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0;
}

bool Parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            o.format.json = true;
        } else if (args[i] == "--json=lean") {
            o.format.json = true;
            o.format.lean = true;
        } else if (args[i] == "--compact") {
            o.format.pretty = false;
        } else if (args[i] == "--jsonl" || args[i] == "--jsonl=lean") {
            o.format.json = true;
            o.format.pretty = false;
            o.format.lean = o.format.lean || args[i] == "--jsonl=lean";
            o.jsonLines = true;
        } else if (args[i] == "--summary") {
            o.summaryOnly = true;
        } else if (args[i] == "--test-root" && i + 1 < args.size()) {
            o.testRoot = args[++i];
        } else if (args[i] == "--lang" && i + 1 < args.size()) {
            o.language = args[++i];
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            std::uint64_t jobs = 0;
            if (!ParseSize(args[++i], jobs) || jobs > 1024) return false;
            o.jobs = static_cast<unsigned>(jobs);
        } else if (args[i] == "--max-size" && i + 1 < args.size()) {
            if (!ParseSize(args[++i], o.maxSize)) return false;
        } else if (args[i] == "-" || !args[i].starts_with("--")) {
            o.inputs.push_back(args[i]);
        } else {
            return false;
        }
    }
    return !o.inputs.empty();
}

// Prints the headline, the tree that walk writes and the validation (with
// --summary the headline alone); the exit status of a decoded file.
template <class Decoded, class Walk>
Outcome Show(const Options& o, const Sink& sink, const Decoded& decoded, bool fieldErrors, Walk&& walk) {
    const Summary summary = SummaryOf(decoded);
    const auto out = o.format.Writer(sink.out);
    if (sink.named) out->Text("File", sink.file);
    PutHeadline(*out, HeadlineOf(decoded), summary);
    DumpContext c{*out, o.language};
    if (!o.summaryOnly) {
        walk(c);
        if (c.invalidFields > 0) out->Number("FieldErrors", c.invalidFields);
        PutSummary(*out, o.format.json, summary);
    }
    out->Finish();
    const bool invalidSignature =
        std::any_of(summary.blocks.begin(), summary.blocks.end(), [](const BlockValidation& b) { return !b.valid; });
    return {fieldErrors || c.invalidFields > 0 || !summary.AllValid() ? 1 : 0, invalidSignature};
}

// A test root file holds a first-generation key record alone (root.bin of
// `tachosynth pki`, 144 bytes) or a second-generation root certificate
// (gen2-root.crt). Returns which it was, for the note on the error stream.
std::string UseTestRoot(const std::string& path) {
    const Bytes bytes = ReadInput(path, 1 << 12);
    if (bytes.size() == modCrypt::kKeyRecordSize) {
        modCrypt::UseTestRootKey(bytes);
        return "first-generation root key " + modConvert::StringToHex(ByteView(bytes).first(8));
    }
    if (bytes.size() >= 2 && bytes[0] == 0x7F && bytes[1] == 0x21) {
        try {
            UseTestGen2Root(bytes);
        } catch (const TachoError& e) {
            throw InputError(std::string("is no test root: ") + e.what());
        }
        return "second-generation root certificate " +
               modConvert::StringToHex(EccCertificate::Parse(bytes).HolderReference());
    }
    throw InputError("is no test root: neither a key record of 144 bytes nor a second-generation root certificate (" +
                     std::to_string(bytes.size()) + " bytes)");
}

// A file that cannot be shown: the message on the error stream and, in
// batch mode, a document of its own with the file's name and the message.
Outcome Fail(const Options& o, const Sink& sink, const std::string& message) {
    sink.err << "tachodump: " << sink.file << ": " << message << "\n";
    if (sink.named) {
        const auto out = o.format.Writer(sink.out);
        out->Text("File", sink.file);
        out->Text("Error", message);
        out->Finish();
    }
    return {2};
}

Outcome Fail(const Options& o, const Sink& sink, const TachoError& e, std::size_t offset, std::string_view where) {
    return Fail(o, sink,
                "error " + std::to_string(e.Number()) + " at byte offset " + std::to_string(offset) +
                    std::string(where) + ": " + e.what());
}

Outcome DumpCardOrContainer(const Options& o, const Sink& sink, const Bytes& data) {
    Container container;
    try {
        container.setFile(data);
    } catch (const TachoError& e) {
        // A VU payload with field errors is still shown, as a plain download is.
        if (e.Number() != kInvalidPropertyValue || !container.Vu() || !container.Vu()->Error()) {
            const std::size_t offset = container.Card() ? container.Card()->LastEntryOffset()
                                       : container.Vu() ? container.Vu()->LastBlockOffset()
                                                        : 0;
            return Fail(o, sink, e, offset, " of the payload");
        }
    }
    return Show(o, sink, container, container.Vu() && container.Vu()->Error(),
                [&](DumpContext& c) { DumpContainer(c, container); });
}

Outcome DumpVuFile(const Options& o, const Sink& sink, const Bytes& data) {
    Vu vu;
    try {
        vu.setValue(data);
    } catch (const TachoError& e) {
        if (e.Number() != kInvalidPropertyValue) return Fail(o, sink, e, vu.LastBlockOffset(), "");
    }
    return Show(o, sink, vu, vu.Error(), [&](DumpContext& c) { DumpVu(c, vu); });
}

// Manufacturer blocks of a second-generation download: their record arrays
// as they came (their content is the manufacturer's); their signatures are
// not checked.
void PutManufacturerBlocks(DumpContext& c, const Gen2::VuDownload& download) {
    if (download.ManufacturerBlocks().empty()) return;
    RecordTreeWriter records(c);
    c.out.BeginList("ManufacturerBlocks");
    for (const Gen2::ManufacturerBlock& block : download.ManufacturerBlocks()) {
        c.out.Begin("");
        c.out.Number("TREP", block.trep);
        c.out.Number("Offset", static_cast<std::int64_t>(block.offset));
        c.out.BeginList("RecordArrays");
        for (const records::RecordArray& array : block.arrays) records::VisitRecordArray(records, array, c.language);
        c.out.EndList();
        c.out.End();
    }
    c.out.EndList();
}

Outcome DumpVu2File(const Options& o, const Sink& sink, const Bytes& data) {
    std::unique_ptr<Gen2::VuDownload> download;
    try {
        download = std::make_unique<Gen2::VuDownload>(
            Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(data))));
    } catch (const records::RecordError& e) {
        return Fail(o, sink, e, e.Offset(), "");
    }
    return Show(o, sink, *download, false, [&](DumpContext& c) {
        PutVu2(c, *download);
        PutManufacturerBlocks(c, *download);
    });
}

// Every tachograph file starts with a block (76h, perhaps behind its 4-byte
// length), a card EF's entry header, or a container layer.
bool IsTachographFile(ByteView data) {
    const auto blockAt = [&](std::size_t at) { return data.size() > at + 1 && data[at] == 0x76; };
    return blockAt(0) || blockAt(4) || KindOfFile(data) != FileKind::VuGen1;
}

// A file found in a folder that is no tachograph file (a certificate, a
// note): passed over with a note, as neither error nor success.
Outcome Skip(const Options& o, const Sink& sink) {
    static constexpr std::string_view kReason = "not a tachograph file (no block, card EF or container at its start)";
    sink.err << "tachodump: " << sink.file << ": skipped, " << kReason << "\n";
    const auto out = o.format.Writer(sink.out);
    out->Text("File", sink.file);
    out->Text("Skipped", kReason);
    out->Finish();
    return {0, false, true};
}

Outcome DumpFile(const Options& o, const Sink& sink, bool skipOthers = false) {
    try {
        const Bytes data = ReadInput(sink.file, o.maxSize);
        if (skipOthers && !IsTachographFile(data)) return Skip(o, sink);
        switch (KindOfFile(data)) {
            case FileKind::Container:
            case FileKind::CardFile: return DumpCardOrContainer(o, sink, data);
            case FileKind::VuGen2:
            case FileKind::VuGen2V2: return DumpVu2File(o, sink, data);
            case FileKind::VuGen1: break;
        }
        return DumpVuFile(o, sink, data);
    } catch (const std::exception& e) {
        // InputError and anything the walk did not expect: a message, never an abort.
        return Fail(o, sink, e.what());
    }
}

// Several files: one document each in input order (text), a JSON array or
// JSON lines, then a summary line; the exit status is the worst of the files.
int DumpBatch(const Options& o, const std::vector<InputPath>& files) {
    std::size_t errors = 0, invalid = 0, skipped = 0, written = 0;
    int worst = 0;
    const bool array = o.format.json && !o.jsonLines;
    std::fputs(array ? "[" : "", stdout);
    DumpInOrder(
        files.size(), o.jobs,
        [&](std::size_t index, FileReport& report) {
            BufferedOutput out(std::move(report.out));
            std::ostringstream err;
            const Outcome outcome = DumpFile(o, Sink{out, err, files[index].path, true}, files[index].inFolder);
            report.out = out.Take();
            report.err = err.str();
            report.status = outcome.status;
            report.invalidSignature = outcome.invalidSignature;
            report.skipped = outcome.skipped;
        },
        [&](const FileReport& report) {
            std::string_view document = report.out;
            if (array) {
                // Each document ends with a line break: inside the array a comma takes its place.
                if (!document.empty() && document.back() == '\n') document.remove_suffix(1);
                if (written++ > 0) std::fputs(",", stdout);
                if (o.format.pretty) std::fputs("\n", stdout);
            }
            std::fwrite(document.data(), 1, document.size(), stdout);
            std::fputs(report.err.c_str(), stderr);
            errors += report.status == 2 ? 1 : 0;
            invalid += report.invalidSignature ? 1 : 0;
            skipped += report.skipped ? 1 : 0;
            worst = std::max(worst, report.status);
        });
    if (array) std::fputs(o.format.pretty && written > 0 ? "\n]\n" : "]\n", stdout);
    // The summary line goes where it cannot break a JSON document.
    std::FILE* const summary = o.format.json ? stderr : stdout;
    std::fprintf(summary, "Files: %zu, errors: %zu, invalid signatures: %zu", files.size(), errors, invalid);
    std::fputs(skipped > 0 ? (", skipped: " + std::to_string(skipped) + "\n").c_str() : "\n", summary);
    return std::fflush(stdout) == 0 ? worst : 2;
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
    Options o;
    if (!Parse(args, o)) {
        std::cerr << "usage: tachodump [--json[=lean] [--compact] | --jsonl[=lean]] [--summary] [--lang LANG] [--max-size BYTES] "
                     "[--test-root FILE] [--jobs N] FILE|FOLDER|- ...\n";
        return 2;
    }
    if (!o.testRoot.empty()) {
        try {
            std::cerr << "tachodump: test root: " << UseTestRoot(o.testRoot) << "\n";
        } catch (const InputError& e) {
            std::cerr << "tachodump: " << o.testRoot << ": " << e.what() << "\n";
            return 2;
        }
    }
    const std::vector<InputPath> files = ExpandInputs(o.inputs);
    // One file named alone streams its document as it is written.
    if (files.size() == 1 && o.inputs.size() == 1 && !files[0].inFolder && !o.jsonLines) {
        BufferedOutput out(stdout);
        const int status = DumpFile(o, Sink{out, std::cerr, files[0].path, false}).status;
        return out.Flush() ? status : 2;
    }
    return DumpBatch(o, files);
}

}  // namespace tachodump
