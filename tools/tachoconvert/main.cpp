// tachoconvert: converts a VU download, card file or container into the plain
// download or a container, through the converter of VYBridge.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Convert.h"
#include "values/TachoError.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tachoconvert IN OUT [--container] [--encrypt] [--security-level N] [--password TEXT] [--tanic TEXT]\n";

struct Options {
    std::string in, out;
    bool container = false, encrypt = false;
    std::optional<std::int32_t> securityLevel;
    std::optional<std::string> password, tanic;
};

std::int32_t Number(const std::string& text) {
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0 || value > 255)
        throw std::invalid_argument("--security-level needs a number from 0 to 255");
    return static_cast<std::int32_t>(value);
}

Options Parse(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--container") o.container = true;
        else if (a == "--encrypt") o.encrypt = true;
        else if (a == "--security-level") o.securityLevel = Number(value());
        else if (a == "--password") o.password = value();
        else if (a == "--tanic") o.tanic = value();
        else if (a.starts_with("--")) throw std::invalid_argument("unknown option " + a);
        else files.push_back(a);
    }
    if (files.size() != 2) throw std::invalid_argument("IN and OUT are required");
    if (o.encrypt && !o.container) throw std::invalid_argument("--encrypt needs --container");
    o.in = files[0];
    o.out = files[1];
    return o;
}

VYTachoData::Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return VYTachoData::Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const VYTachoData::Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tachoconvert: " << e.what() << "\n" << kUsage;
        return 2;
    }
    try {
        VYBridge::Convert convert;
        convert.setSaveType(o.container ? 1 : 0);
        convert.setContainerEncrypt(o.encrypt ? 1 : 0);
        convert.setFile(Read(o.in));
        // Given options win over the values of a source container's record.
        if (o.securityLevel) convert.setSecurityLevel(*o.securityLevel);
        if (o.password) convert.setPWD(*o.password);
        if (o.tanic) convert.setTaNIC(*o.tanic);
        const VYTachoData::Bytes output = convert.File();
        if (output.empty()) throw std::runtime_error(o.in + " holds no download data");
        Write(o.out, output);
        std::cout << "wrote " << output.size() << " bytes to " << o.out << "\n";
        return 0;
    } catch (const VYTachoData::TachoError& e) {
        std::cerr << "tachoconvert: " << o.in << ": error " << e.Number() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tachoconvert: " << e.what() << "\n";
        return 1;
    }
}
