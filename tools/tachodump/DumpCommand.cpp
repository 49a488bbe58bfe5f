#include "DumpCommand.h"

#include <charconv>
#include <exception>
#include <iostream>

#include "DumpContainer.h"
#include "DumpSummary.h"
#include "DumpVu.h"
#include "InputFile.h"

namespace tachodump {
namespace {

using namespace VYTachoData;

struct Options {
    bool json = false;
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
            o.json = true;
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
    int invalidFields = 0;
    if (o.json) {
        JsonTreeWriter out;
        DumpContext c{out, o.language};
        walk(c);
        invalidFields = c.invalidFields;
        nlohmann::ordered_json document = out.Result();
        AddSummary(document, summary);
        std::cout << document.dump(2) << "\n";
    } else {
        TextTreeWriter out(std::cout);
        DumpContext c{out, o.language};
        walk(c);
        invalidFields = c.invalidFields;
        PrintSummary(std::cout, summary);
    }
    return fieldErrors || invalidFields > 0 || !summary.AllValid() ? 1 : 0;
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
        std::cerr << "usage: tachodump [--json] [--lang LANG] [--max-size BYTES] FILE|-\n";
        return 2;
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
