#pragma once
#include <string>
#include <vector>

namespace tachodump {

// tachodump [--json [--compact] | --jsonl] [--lang LANG] [--max-size BYTES]
// [--test-root FILE] [--jobs N] FILE|FOLDER|- ...: decodes a VU download, card file or
// container ("-" reads standard input) and prints its object tree and a
// validation summary. Several files or folders are decoded on all cores (or
// --jobs N threads): one
// document per file in input order (each starting with "File"), a JSON
// array with --json or JSON lines with --jsonl, then the line "Files: N,
// errors: E, invalid signatures: I" (on standard error with JSON); the exit
// code is the worst of the files. Exit code 0 when it decoded and every
// signature is valid; 1 when it decoded but is unsigned, has an invalid or
// missing signature, a field error or a field that cannot be shown; 2 when it
// cannot be read (empty, a directory, larger than the bound) or decoded
// (error number and byte offset on standard error).
int RunDump(const std::vector<std::string>& args);

}  // namespace tachodump
