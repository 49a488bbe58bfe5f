#include "DumpCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "DumpContainer.h"
#include "DumpVu.h"
#include "crypt/modCrypt.h"

namespace tachodump {
namespace {

struct Options {
    OutputFormat format;
    std::string language = "EN";
    std::string file;
    std::string testRoot;
};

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
        } else if (o.file.empty() && !args[i].starts_with("--")) {
            o.file = args[i];
        } else {
            return false;
        }
    }
    return !o.file.empty();
}

// A test root key file holds the 144-byte key record alone (root.bin of
// `tachosynth pki`).
bool UseTestRootFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    VYTachoData::Bytes record(VYTachoData::modCrypt::kKeyRecordSize + 1);
    in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
    if (!in.is_open()) {
        std::cerr << "tachodump: cannot read the test root key " << path << "\n";
        return false;
    }
    if (static_cast<std::size_t>(in.gcount()) != VYTachoData::modCrypt::kKeyRecordSize) {
        std::cerr << "tachodump: " << path << " is no test root key: a key record has 144 bytes\n";
        return false;
    }
    record.pop_back();
    VYTachoData::modCrypt::UseTestRootKey(record);
    return true;
}

void Print(const VYTachoData::Vu& vu, const Options& o) {
    BufferedOutput buffer(stdout);
    const auto out = o.format.Writer(buffer);
    DumpContext c{*out, o.language};
    DumpVu(c, vu);
    PutValidation(*out, o.format.json, VuValidations(vu), vu.CertificateType(), "VU");
    out->Finish();
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
    Options o;
    if (!Parse(args, o)) {
        std::cerr << "usage: tachodump [--json [--compact]] [--lang LANG] [--test-root FILE] FILE\n";
        return 2;
    }
    if (!o.testRoot.empty() && !UseTestRootFile(o.testRoot)) return 2;
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        std::cerr << "tachodump: cannot read " << o.file << "\n";
        return 2;
    }
    const VYTachoData::Bytes data{std::istreambuf_iterator<char>(in), {}};
    if (IsCardOrContainer(data)) return DumpCardOrContainer(data, o.file, o.format, o.language);
    VYTachoData::Vu vu;
    try {
        vu.setValue(data);
    } catch (const VYTachoData::TachoError& e) {
        if (e.Number() != VYTachoData::kInvalidPropertyValue) {
            std::cerr << "tachodump: " << o.file << ": error " << e.Number() << " at byte offset "
                      << vu.LastBlockOffset() << ": " << e.what() << "\n";
            return 2;
        }
    }
    Print(vu, o);
    bool allValid = true;
    for (const auto& line : VuValidations(vu)) allValid = allValid && line.valid;
    return vu.Error() || !allValid ? 1 : 0;
}

}  // namespace tachodump
