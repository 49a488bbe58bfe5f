// Stands in for the card-reader program and, when called "CardPackager",
// for the packager. Records its arguments and does what the test's
// environment asks: exit code, card data, download files, result report.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Copy(const std::string& from, const fs::path& to) {
    if (!from.empty()) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
    const bool packager = fs::path(argv[0]).filename() == "CardPackager";
    std::string folder;  // the value of /F: or /F=
    if (const std::string record = Env("HELPER_RECORD"); !record.empty()) {
        std::ofstream out(record, std::ios::app);
        out << (packager ? "packager" : "reader");
        for (int i = 1; i < argc; ++i) out << '|' << argv[i];
        out << '\n';
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("/F:", 0) == 0 || a.rfind("/F=", 0) == 0) folder = a.substr(3);
    }
    if (packager) {
        Copy(folder, Env("HELPER_PACKAGED"));
        const std::string code = Env("HELPER_PACKAGER_EXIT");
        return code.empty() ? 1 : std::atoi(code.c_str());
    }
    const std::string temp = Env("TMPDIR").empty() ? "/tmp" : Env("TMPDIR");
    Copy(Env("HELPER_CARD"), fs::path(temp) / "CARDDownload.tmp");
    if (const std::string ddd = Env("HELPER_DDD"); !ddd.empty()) std::ofstream(fs::path(folder) / ddd) << "ddd";
    Copy(Env("HELPER_INFO"), fs::path(folder) / "InfoOut.txt");
    return std::atoi(Env("HELPER_EXIT").c_str());
}
