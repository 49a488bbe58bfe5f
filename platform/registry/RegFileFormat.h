#pragma once
// The text format of Windows registry export files, version 5.00.
#include "platform/registry/RegDocument.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

// Parses `text` (UTF-8, optional BOM, LF or CRLF). An empty text is an empty
// document. Throws RegistryError naming `file` and the 1-based line; with
// `skipped`, a malformed line (and the values of a malformed key line) is
// left out instead, its error added there, and the rest is read.
RegDocument ParseRegFile(std::string_view text, const std::filesystem::path& file,
                         std::vector<RegistryError>* skipped = nullptr);

enum class LineEnd { Lf, Crlf };

// The line ends of a file's text, by its first line: a file edited on
// Windows keeps its CRLF when it is written back.
LineEnd LineEndOf(std::string_view text);

// The document as regedit writes it (long hex values wrapped), with the line ends given.
std::string FormatRegFile(const RegDocument& doc, LineEnd lineEnd = LineEnd::Lf);

}  // namespace corvane::platform
