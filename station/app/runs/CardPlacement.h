#pragma once
// The files of one card read land under one name: the container
// "<stem>.dlc" and its download file "EU/<stem>.ddd", both with the same
// sequence number when either name is taken ("<stem>_2.dlc" beside
// "EU/<stem>_2.ddd"). Nothing is ever replaced, and never one file of the
// pair without the other.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::app {

struct CardFiles {
    std::filesystem::path container;
    std::filesystem::path download;  // empty: no download file
};

// Writes `container` and, when given, `download` whole beside their wanted
// names and moves both to the first free pair of numbered names; `placed`
// gets them. 0, or an errno value: then nothing is left behind.
int PlaceCardFiles(std::string_view container, const std::optional<std::string>& download, const CardFiles& wanted,
                   CardFiles& placed);

// "<name>_incomplete.<ext>": the mark of a file that may lack data.
std::filesystem::path IncompleteName(const std::filesystem::path& name);

}  // namespace corvane::app
