#include "DumpCommand.h"

#include <charconv>
#include <exception>
#include <iostream>

#include "DumpContainer.h"
#include "DumpSummary.h"
#include "DumpVu.h"
#include "InputFile.h"
#include "crypt/modCrypt.h"

namespace tachodump {
namespace {

using namespace VYTachoData;

struct Options {
    OutputFormat format;
    std::string testRoot;
    std::string language = "EN";
    std::uint64_t maxSize = kDefaultMaxSize;
    std::string file;
};

bool ParseSize(const std::string& text, std::uint64_t& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0;
}

bool Parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            o.format.json = true;
        } else if (args[i] == "--compact") {
            o.format.pretty = false;
        } else if (args[i] == "--test-root" && i + 1 < args.size()) {
            o.testRoot = args[++i];
        } else if (args[i] == "--lang" && i + 1 < args.size()) {
            o.language = args[++i];
        } else if (args[i] == "--max-size" && i + 1 < args.size()) {
            if (!ParseSize(args[++i], o.maxSize)) return false;
        } else if (o.file.empty() && !args[i].starts_with("--")) {
            o.file = args[i];
        } else {
            return false;
        }
    }
    return !o.file.empty();
}

// Prints the tree that walk writes, then the summary; the exit status of a
// decoded file.
template <class Walk>
int Show(const Options& o, const Summary& summary, bool fieldErrors, Walk&& walk) {
    BufferedOutput buffer(stdout);
    const auto out = o.format.Writer(buffer);
    DumpContext c{*out, o.language};
    walk(c);
    PutSummary(*out, o.format.json, summary);
    out->Finish();
    const int invalidFields = c.invalidFields;
    return fieldErrors || invalidFields > 0 || !summary.AllValid() ? 1 : 0;
}

// A test root key file holds the 144-byte key record alone (root.bin of
// `tachosynth pki`).
Bytes ReadTestRoot(const std::string& path) {
    Bytes record = ReadInput(path, 1 << 12);
    if (record.size() != modCrypt::kKeyRecordSize)
        throw InputError("is no test root key: a key record has 144 bytes, not " + std::to_string(record.size()));
    return record;
}

int Fail(const Options& o, const TachoError& e, std::size_t offset, std::string_view where) {
    std::cerr << "tachodump: " << o.file << ": error " << e.Number() << " at byte offset " << offset << where << ": "
              << e.what() << "\n";
    return 2;
}

int DumpCardOrContainer(const Options& o, const Bytes& data) {
    Container container;
    try {
        container.setFile(data);
    } catch (const TachoError& e) {
        // A VU payload with field errors is still shown, as a plain download is.
        if (e.Number() != kInvalidPropertyValue || !container.Vu() || !container.Vu()->Error()) {
            const std::size_t offset = container.Card() ? container.Card()->LastEntryOffset()
                                       : container.Vu() ? container.Vu()->LastBlockOffset()
                                                        : 0;
            return Fail(o, e, offset, " of the payload");
        }
    }
    return Show(o, SummaryOf(container), container.Vu() && container.Vu()->Error(),
                [&](DumpContext& c) { DumpContainer(c, container); });
}

int DumpVuFile(const Options& o, const Bytes& data) {
    Vu vu;
    try {
        vu.setValue(data);
    } catch (const TachoError& e) {
        if (e.Number() != kInvalidPropertyValue) return Fail(o, e, vu.LastBlockOffset(), "");
    }
    return Show(o, SummaryOf(vu), vu.Error(), [&](DumpContext& c) { DumpVu(c, vu); });
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
    Options o;
    if (!Parse(args, o)) {
        std::cerr << "usage: tachodump [--json [--compact]] [--lang LANG] [--max-size BYTES] [--test-root FILE] FILE|-\n";
        return 2;
    }
    if (!o.testRoot.empty()) {
        try {
            modCrypt::UseTestRootKey(ReadTestRoot(o.testRoot));
        } catch (const InputError& e) {
            std::cerr << "tachodump: " << o.testRoot << ": " << e.what() << "\n";
            return 2;
        }
    }
    try {
        const Bytes data = ReadInput(o.file, o.maxSize);
        return IsCardOrContainer(data) ? DumpCardOrContainer(o, data) : DumpVuFile(o, data);
    } catch (const std::exception& e) {
        // InputError and anything the walk did not expect: a message, never an abort.
        std::cerr << "tachodump: " << o.file << ": " << e.what() << "\n";
        return 2;
    }
}

}  // namespace tachodump
