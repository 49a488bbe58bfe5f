// tachoconvert: converts a VU download, card file or container into the plain
// download or a container, through the converter of VYBridge.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "InputChecks.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "bridge/Convert.h"
#include "values/TachoError.h"

namespace {

using namespace tachoconvert;
using tachodump::InputError;
using tachodump::ReadInput;

constexpr std::string_view kUsage =
    "usage: tachoconvert IN OUT [--container] [--encrypt] [--security-level N] [--password TEXT] [--tanic TEXT]\n"
    "                   [--no-manufacturer] [--force] [--max-size BYTES]\n";

constexpr std::string_view kHelp =
    "Converts a VU download, card file or container IN into OUT.\n"
    "\n"
    "  --container          write a container (default: the plain download or card file)\n"
    "  --encrypt            encrypt the container\n"
    "  --security-level N   security level of the information record (0 to 255)\n"
    "  --password TEXT      company password of the information record\n"
    "  --tanic TEXT         TaNIC of the information record\n"
    "  --no-manufacturer    leave the manufacturer blocks (TREP 11h and up) of a download out\n"
    "  --force              replace OUT when it exists\n"
    "  --max-size BYTES     largest input read (default 16 MiB)\n"
    "  --help, --version\n"
    "\n"
    "Exit codes: 0 written; 1 IN cannot be converted (no tachograph data, cut short, manufacturer\n"
    "blocks of a first-generation download); 2 wrong usage, IN cannot be read (missing, a directory, empty, too large) or OUT not written.\n";

// Exit codes.
constexpr int kWritten = 0, kNotConvertible = 1, kFileError = 2;

// The optional fields stay empty unless given, so Run overrides only what was set on the command
// line.
struct Options {
    std::string in, out;
    bool container = false, encrypt = false, noManufacturer = false, force = false;
    std::uint64_t maxSize = tachodump::kDefaultMaxSize;
    std::optional<std::int32_t> securityLevel;
    std::optional<std::string> password, tanic;
    bool help = false, version = false;
};

// Accepts a whole unsigned decimal up to max. stoull would wrap a leading minus, so "-1" is
// rejected by the text[0] check. "12k" leaves used short of the size, and "300" exceeds 255 for
// --security-level. A stoull exception leads to the same message.
std::uint64_t Number(const std::string& option, const std::string& text, std::uint64_t max) {
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || text[0] == '-' || value > max)
        throw std::invalid_argument(option + " needs a number from 0 to " + std::to_string(max));
    return value;
}

Options Parse(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and advances i past it, so a value may look like an option:
        // "--password --force" sets the password to "--force".
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--container") o.container = true;
        else if (a == "--encrypt") o.encrypt = true;
        else if (a == "--no-manufacturer") o.noManufacturer = true;
        else if (a == "--force") o.force = true;
        else if (a == "--max-size") o.maxSize = Number(a, value(), std::uint64_t{1} << 40);
        else if (a == "--security-level") o.securityLevel = static_cast<std::int32_t>(Number(a, value(), 255));
        else if (a == "--password") o.password = value();
        else if (a == "--tanic") o.tanic = value();
        else if (a.starts_with("--")) throw std::invalid_argument("unknown option " + a);
        else files.push_back(a);
    }
    // --help and --version skip the IN/OUT and --encrypt checks, so they work alongside any other
    // arguments.
    if (o.help || o.version) return o;
    if (files.size() != 2) throw std::invalid_argument("IN and OUT are required");
    if (o.encrypt && !o.container) throw std::invalid_argument("--encrypt needs --container");
    o.in = files[0];
    o.out = files[1];
    return o;
}

int Fail(int code, const std::string& message) {
    std::cerr << "tachoconvert: " << message << "\n";
    return code;
}

int Run(const Options& o) {
    VYTachoData::Bytes source;
    try {
        source = ReadInput(o.in, o.maxSize);
    } catch (const InputError& e) {
        return Fail(kFileError, o.in + ": " + e.what());
    }
    // Checked before converting, so an existing OUT fails early. WriteOutput still refuses to
    // replace a file that appears in the meantime.
    if (!o.force && access(o.out.c_str(), F_OK) == 0) return Fail(kFileError, ExistsMessage(o.out));
    VYTachoData::Bytes output;
    try {
        // Stripping runs before the checks, so with --no-manufacturer the manufacturer check below
        // finds nothing, and the cut check sees only the blocks that were kept.
        if (o.noManufacturer) source = WithoutManufacturerBlocks(source);
        if (auto why = UnfitInput(source)) return Fail(kNotConvertible, o.in + ": " + *why);
        if (HasManufacturerBlocks(source))
            return Fail(kNotConvertible, o.in + ": the download has manufacturer blocks (TREP 11h to 15h), which "
                                                "cannot go into a container or plain download; --no-manufacturer "
                                                "leaves them out");
        VYBridge::Convert convert;
        // Save type 1 writes a container and 0 the plain download or card file; encryption is
        // passed as 1 or 0 the same way.
        convert.setSaveType(o.container ? 1 : 0);
        convert.setContainerEncrypt(o.encrypt ? 1 : 0);
        convert.setFile(source);
        // Given options win over the values of a source container's record.
        if (o.securityLevel) convert.setSecurityLevel(*o.securityLevel);
        if (o.password) convert.setPWD(*o.password);
        if (o.tanic) convert.setTaNIC(*o.tanic);
        output = convert.File();
    } catch (const VYTachoData::TachoError& e) {
        // Converter errors exit with 1 and show the error's number and text.
        return Fail(kNotConvertible, o.in + ": error " + std::to_string(e.Number()) + ": " + e.what());
    }
    // An empty result is reported as no download data rather than written as an empty file.
    if (output.empty()) return Fail(kNotConvertible, o.in + " holds no download data");
    try {
        WriteOutput(o.out, output, o.force);
    } catch (const OutputError& e) {
        return Fail(kFileError, e.what());
    }
    std::cout << "wrote " << output.size() << " bytes to " << o.out << "\n";
    return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
    // A write beyond the file size limit then fails with EFBIG instead of
    // ending the process half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    try {
        o = Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        // Parse errors exit with 2 and repeat the short usage.
        std::cerr << "tachoconvert: " << e.what() << "\n" << kUsage;
        return kFileError;
    }
    if (o.help) {
        std::cout << kUsage << "\n" << kHelp;
        return 0;
    }
    if (o.version) {
        std::cout << "tachoconvert " << CORVANE_VERSION << "\n";
        return 0;
    }
    try {
        return Run(o);
    } catch (const std::exception& e) {
        // Any other exception that escapes Run exits with 1.
        return Fail(kNotConvertible, e.what());
    }
}
