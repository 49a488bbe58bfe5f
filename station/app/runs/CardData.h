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

// The names a card's files are filed under, UTF-8.
struct HolderNames {
    std::string surname;     // a driver's surname, or a workshop's, control body's or company's name
    std::string firstNames;  // a driver's first names; empty for the other card types
};

// A container that starts with its encryption layer: 00 00 00 04 76, and at
// least 40 bytes long.
bool IsEncryptedCardData(std::span<const std::uint8_t> data);

// The holder's names of a plain container: 70 bytes from offset 906, the
// surname up to the code-page byte 1 of the first names (ISO-8859-1).
HolderNames ReadHolderNames(std::span<const std::uint8_t> data);

// What the card run files from card data.
struct CardContent {
    HolderNames names;
    std::vector<std::uint8_t> cardFile;  // the card file ("EU/….ddd"); empty when the data holds none
    std::vector<std::uint16_t> missing;  // FIDs of EFs every card of its type holds that the file lacks
};

// Reads a plain container or a card file. The names come from the card
// file's identification EF, read through their code pages: a driver card's
// holder; a workshop card's workshop name, a control card's control body
// name, a company card's company name. Data that holds no card file with a
// card type and an identification gets ReadHolderNames.
CardContent ReadCardContent(std::span<const std::uint8_t> data);

// "C_<surname>_<first names>_yyyy-mm-dd_hh-mm-ss.dlc" in `outFolder`, without
// "_<first names>" when there are none. The names become safe file name
// parts (they come from the card).
std::string ContainerFileName(const std::string& outFolder, const HolderNames& names, const std::tm& local);

// UTF-8 to 8-bit text: code points up to U+00FF become one byte, longer
// sequences "_".
std::string Utf8ToLatin1(std::string_view text);
std::string Latin1ToUtf8(std::string_view text);

// The output lines for the report file's content ("DDD:" and "DLC:" lines),
// UTF-8; empty when nothing is to be shown.
std::vector<std::string> ResultReportLines(std::string_view content, const std::string& euFolder);

}  // namespace corvane::app
