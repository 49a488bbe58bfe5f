// CardPackager /F=PATH: files the card data at PATH (a card file or a
// container of one, encrypted or not) in PATH's folder: the container
// "<stem>.dlc" there, the download file "<stem>.ddd" in its "EU" folder (each
// as "<stem>_2", ... when the name is taken), and
// "InfoOut.txt" with the lines "DDD:<path>" and "DLC:<path>". Returns 1 on
// success, 0 on failure (with the reason on standard error).
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "CardFiling.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/Folders.h"
#include "../StandardOptions.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: CardPackager /F=PATH\n";

void Write(const fs::path& path, std::string_view bytes) {
    if (const int error = corvane::platform::ReplaceFileAtomically(path, bytes))
        throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
}

int Package(const fs::path& source) {
    std::string data;
    if (const int error = corvane::platform::ReadWholeFile(source, data))
        throw std::system_error(error, std::generic_category(), "cannot read " + source.string());
    const auto bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    // A container's own information record (and so its security level) is kept.
    const auto filed = cardreader::FileCard({bytes, data.size()}, 5, std::time(nullptr));

    const fs::path folder = source.parent_path();
    const fs::path eu = folder / "EU";
    if (const auto error = corvane::platform::CreateFolderPath(eu.string()))
        throw std::system_error(error, "cannot create " + eu.string());
    // Beside, never over, files of an earlier download of the card.
    const fs::path download = cardreader::WriteNewFile(eu / (filed.stem + ".ddd"), filed.download);
    const fs::path container = cardreader::WriteNewFile(folder / (filed.stem + ".dlc"), filed.container);
    Write(folder / "InfoOut.txt", "DDD:" + download.string() + "\r\nDLC:" + container.string() + "\r\n");
    std::cout << container.string() << "\n" << download.string() << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = corvane::tools::AnswerStandardOption(argc, argv, "CardPackager", kUsage, CORVANE_VERSION))
        return *answered;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("/F=", 0) == 0) path = a.substr(3);
    }
    // The station quotes the path the way a Windows command line would.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (path.empty() || argc != 2) {
        std::cerr << kUsage;
        return 0;
    }
    try {
        return Package(fs::absolute(path));
    } catch (const std::exception& e) {
        std::cerr << "CardPackager: " << e.what() << "\n";
        return 0;
    }
}
