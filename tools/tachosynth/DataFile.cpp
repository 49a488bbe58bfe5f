/*
 * Writes a byte buffer to a binary file, replacing earlier contents. The stream is checked only
 * after close, so a failure while writing or while flushing both throw.
 */
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "Commands.h"

namespace tachosynth {

int WriteDataFile(const std::string& path, VYTachoData::ByteView data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
    std::cout << "wrote " << data.size() << " bytes to " << path << "\n";
    return 0;
}

}  // namespace tachosynth
