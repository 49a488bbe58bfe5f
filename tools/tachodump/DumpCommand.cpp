#include "DumpCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "DumpContainer.h"
#include "DumpVu2.h"
#include "DumpVu.h"
#include "filekind/FileKind.h"

namespace tachodump {
namespace {

struct Options {
    bool json = false;
    std::string language = "EN";
    std::string file;
};

bool Parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            o.json = true;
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

void PrintText(const VYTachoData::Vu& vu, const Options& o) {
    TextTreeWriter out(std::cout);
    DumpContext c{out, o.language};
    DumpVu(c, vu);
    const std::string certificate = CertificateTypeName(vu.CertificateType());
    std::cout << "Validation:\n";
    for (const auto& line : VuValidations(vu))
        std::cout << "  " << line.block << ": " << (line.valid ? "valid" : "INVALID") << " " << certificate << "\n";
}

void PrintJson(const VYTachoData::Vu& vu, const Options& o) {
    JsonTreeWriter out;
    DumpContext c{out, o.language};
    DumpVu(c, vu);
    nlohmann::ordered_json document = out.Result();
    auto& summary = document["Validation"] = nlohmann::ordered_json::array();
    for (const auto& line : VuValidations(vu))
        summary.push_back({{"Block", line.block},
                           {"Valid", line.valid},
                           {"Certificate", CertificateTypeName(vu.CertificateType())}});
    std::cout << document.dump(2) << "\n";
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
    Options o;
    if (!Parse(args, o)) {
        std::cerr << "usage: tachodump [--json] [--lang LANG] FILE\n";
        return 2;
    }
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        std::cerr << "tachodump: cannot read " << o.file << "\n";
        return 2;
    }
    const VYTachoData::Bytes data{std::istreambuf_iterator<char>(in), {}};
    switch (VYTachoData::KindOfFile(data)) {
        case VYTachoData::FileKind::Container:
        case VYTachoData::FileKind::CardFile: return DumpCardOrContainer(data, o.file, o.json, o.language);
        case VYTachoData::FileKind::VuGen2:
        case VYTachoData::FileKind::VuGen2V2: return DumpVu2(data, o.file, o.json, o.language);
        case VYTachoData::FileKind::VuGen1: break;
    }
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
    if (o.json)
        PrintJson(vu, o);
    else
        PrintText(vu, o);
    bool allValid = true;
    for (const auto& line : VuValidations(vu)) allValid = allValid && line.valid;
    return vu.Error() || !allValid ? 1 : 0;
}

}  // namespace tachodump
