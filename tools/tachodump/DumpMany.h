#pragma once
// Many inputs at once: folders expanded into their files, the files decoded
// on all cores, their outputs handed on in input order.
#include <functional>
#include <string>
#include <vector>

namespace tachodump {

// The files of the inputs: a folder stands for the regular files below it
// (sorted by path, hidden ones skipped), anything else and a folder without
// such files for itself.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs);

// What one file gave: its document, its messages and its exit status.
struct FileReport {
    std::string out;
    std::string err;
    int status = 0;
    bool invalidSignature = false;
};

// Runs dump for every file on `threads` threads and calls print with the
// reports in the order of files, each as soon as it and those before it are
// done. At most a few reports per thread wait to be printed at any time.
void DumpInOrder(const std::vector<std::string>& files, unsigned threads,
                 const std::function<FileReport(const std::string&)>& dump,
                 const std::function<void(const FileReport&)>& print);

}  // namespace tachodump
