#pragma once
// What the card reading run reads from the card data the card-reader
// program leaves behind, and from its result report.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::app {

struct HolderNames {
    std::string surname;     // bytes as stored (ISO-8859-1)
    std::string firstNames;
};

// A container that starts with its encryption layer: 00 00 00 04 76, and at
// least 40 bytes long.
bool IsEncryptedCardData(std::span<const std::uint8_t> data);

// The holder's names of a plain container: 70 bytes from offset 906, the
// surname up to the code-page byte 1 of the first names.
HolderNames ReadHolderNames(std::span<const std::uint8_t> data);

// "C_<surname>_<first names>_yyyy-mm-dd_hh-mm-ss.dlc" in `outFolder`. The
// names become safe file name parts (they come from the card).
std::string ContainerFileName(const std::string& outFolder, const HolderNames& names, const std::tm& local);

// UTF-8 to 8-bit text: code points up to U+00FF become one byte, longer
// sequences "_".
std::string Utf8ToLatin1(std::string_view text);
std::string Latin1ToUtf8(std::string_view text);

// The output lines for the report file's content ("DDD:" and "DLC:" lines),
// UTF-8; empty when nothing is to be shown.
std::vector<std::string> ResultReportLines(std::string_view content, const std::string& euFolder);

}  // namespace corvane::app
