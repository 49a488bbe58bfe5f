#pragma once
// Many inputs at once: folders expanded into their files, the files decoded
// on all cores, their outputs handed on in input order.
#include <functional>
#include <string>
#include <vector>

namespace tachodump {

struct InputPath {
    std::string path;
    // Found below a folder (rather than named): a file that is no tachograph
    // file at all is passed over there.
    bool inFolder = false;
};

// The files of the inputs: a folder stands for the regular files below it
// (sorted by path, hidden ones skipped), anything else and a folder without
// such files for itself.
std::vector<InputPath> ExpandInputs(const std::vector<std::string>& inputs);

// What one file gave: its document, its messages and its exit status. A
// worker fills the same strings file after file, so their memory is reused.
struct FileReport {
    std::string out;
    std::string err;
    int status = 0;
    bool invalidSignature = false;
    bool skipped = false;
};

// Runs dump for every index below count on `threads` threads and calls
// print with the reports in the order of indexes, each as soon as it and those before it are
// done. The worker that finishes the next report in order prints it (and
// those waiting behind it) while the others go on decoding; print is never
// called twice at once. At most a few reports per thread wait to be printed.
void DumpInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t, FileReport&)>& dump,
                 const std::function<void(const FileReport&)>& print);

}  // namespace tachodump
