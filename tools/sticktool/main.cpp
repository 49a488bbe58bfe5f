// sticktool: the data stick and the I/O board from the command line, through
// the exported functions of libStickLink.so.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StickLink.h"

namespace {

// Printed to stderr by usage() on a bad command line and to stdout for -h or --help. In main each
// command is accepted only with exactly the argument count shown here.
constexpr const char* kUsage =
    "usage: sticktool [-d INDEX] [-v] COMMAND\n"
    "commands:\n"
    "  list                                    FTDI devices and their serial numbers\n"
    "  dir                                     directory of the stick\n"
    "  get NAME FILE                           copy stick file NAME to FILE\n"
    "  put FILE NAME                           copy FILE to stick file NAME\n"
    "  del NAME                                delete stick file NAME\n"
    "  format                                  empty the stick's flash\n"
    "  serial                                  stick identification\n"
    "  freq                                    stick frequency value\n"
    "  leds N                                  set the stick's LEDs\n"
    "  board INDEX CHANNEL on|off|blink1|blink2  set a channel (0, 2 or 4) of the I/O board\n"
    "  sound on|off                            switch the I/O board's sounder\n"
    "options:\n"
    "  -d INDEX  use FTDI device INDEX (default 0)\n"
    "  -v        append the library's debug log to ./debug.txt\n";

using Meanings = std::initializer_list<std::pair<int, const char*>>;

// Prints what a return code means and gives the exit status.
int report(const char* what, int code, Meanings meanings) {
    // Any non-negative code counts as success, not only zero. A negative code is looked up in
    // meanings, and the first pair whose value matches supplies the text.
    if (code >= 0) {
        std::printf("%s: ok\n", what);
        return 0;
    }
    for (const auto& [value, text] : meanings)
        if (value == code) {
            std::printf("%s: failed: %s (%d)\n", what, text, code);
            return 1;
        }
    // A code with no listed meaning is shown raw and shifted by 10000, so -9990 prints status 10
    // (-9990).
    std::printf("%s: failed: the stick reported status %d (%d)\n", what, code + 10000, code);
    return 1;
}

// Accepts only a whole, non-empty decimal int; a leading '+' or space fails. value can change even
// when false is returned: for "12x", from_chars stores 12 and stops before the end.
bool parseInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Gives exit status 2, which main passes straight out for every usage error.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

const Meanings kNoStick = {{-1, "no answer from the stick or no device"}};

// Runs without _Init, so no device has to be chosen first. Indices up to 99 are asked for a serial
// number, and any index whose lookup returns non-zero is skipped silently.
int list() {
    const int count = _GetDevices();
    if (count < 0) {
        std::printf("list: failed: the number of devices cannot be read\n");
        return 1;
    }
    std::printf("%d device(s)\n", count);
    char serial[64];
    for (int i = 0; i < count && i < 100; ++i)
        if (_GetSerialNumberOfDev(i, serial) == 0) std::printf("  %d: %s\n", i, serial[0] ? serial : "(no serial number)");
    return 0;
}

int dir() {
    // The library gets 128 pointers, each to a zero-filled 256-byte buffer owned by texts. Entries
    // left untouched stay empty and are not printed. texts must outlive the call, because entries
    // points into its strings.
    std::vector<std::string> texts(128, std::string(256, '\0'));
    std::vector<char*> entries;
    for (auto& text : texts) entries.push_back(text.data());
    const int code = _getDirFromFlash(entries.data());
    // Filled entries are printed before the code is judged, so a partial directory still shows
    // when the call fails.
    for (const char* entry : entries)
        if (entry[0]) std::printf("%s\n", entry);
    return report("dir", code, {{-2, "the directory could not be read"}});
}

// index is the board index from the command line, not the -d device, and _Init is never called for
// board commands.
int board(int index, std::string_view channelText, std::string_view state) {
    int channel = 0;
    if (!parseInt(channelText, channel)) return usage();
    // The two calls number a bad channel differently (-2 for _SetDigital, -3 for
    // _SetBlinkDigital), so each call has its own table.
    const Meanings digital = {{-1, "device not available or not answering"}, {-2, "channel must be 0, 2 or 4"}};
    const Meanings blink = {{-1, "device not available or not answering"},
                            {-2, "blink mode must be 1 or 2"},
                            {-3, "channel must be 0, 2 or 4"}};
    if (state == "on" || state == "off") return report("board", _SetDigital(index, channel, state == "on"), digital);
    if (state == "blink1" || state == "blink2")
        return report("board", _SetBlinkDigital(index, channel, state == "blink1" ? 1 : 2), blink);
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    // Options are taken from the front until the first word not starting with '-'. That word is
    // the command, and any later dashed words are its arguments.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    int device = 0;
    while (!args.empty() && args[0].starts_with('-')) {
        if (args[0] == "--help" || args[0] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (args[0] == "--version") {
            std::printf("sticktool %s\n", CORVANE_VERSION);
            return 0;
        } else if (args[0] == "-v") {
            // Debugging starts as soon as -v is seen, even if a later argument is invalid; a log
            // that cannot be opened only gives a warning.
            if (!_startDebug()) std::fprintf(stderr, "sticktool: cannot open debug.txt\n");
            args.erase(args.begin());
        } else if (args[0] == "-d" && args.size() > 1 && parseInt(args[1], device)) {
            args.erase(args.begin(), args.begin() + 2);
        } else {
            return usage();
        }
    }
    if (args.empty()) return usage();
    const std::string_view command = args[0];
    const auto n = args.size() - 1;
    // Copies an argument into a std::string so that c_str() gives a NUL-terminated name. The copy
    // lives until the end of the full expression that holds the library call.
    const auto arg = [&](std::size_t i) { return std::string(args[i]); };

    // list and board run before _Init; sound also runs before it but passes the -d device to
    // _SetSound.
    if (command == "list" && n == 0) return list();
    if (command == "board" && n == 3) {
        int index = 0;
        if (!parseInt(args[1], index)) return usage();
        return board(index, args[2], args[3]);
    }
    if (command == "sound" && n == 1 && (args[1] == "on" || args[1] == "off"))
        return report("sound", _SetSound(device, args[1] == "on"), {{-1, "device not available or not answering"}});

    // Stick commands run on the chosen device.
    if (_Init(device) != 0) {
        // Any non-zero _Init result counts as failure, and the command word is echoed even when it
        // is unknown.
        std::printf("%s: failed: device %d not available\n", std::string(command).c_str(), device);
        return 1;
    }
    if (command == "dir" && n == 0) return dir();
    if (command == "get" && n == 2)
        return report("get", _readFileOnFlash(arg(1).c_str(), arg(2).c_str()),
                      {{-1, "the transfer failed or a name is invalid"},
                       {-2, "the size check failed three times"}});
    // The command line puts FILE before NAME, so the arguments are swapped here and the library
    // gets the stick name first, as it does for get.
    if (command == "put" && n == 2)
        return report("put", _writeFileToFlash(arg(2).c_str(), arg(1).c_str()),
                      {{-1, "the transfer failed, the local file cannot be read or a name is invalid"},
                       {-2, "the size check failed three times"}});
    if (command == "del" && n == 1)
        return report("del", _delFileOnFlash(arg(1).c_str()),
                      {{-1, "the name is invalid"}, {-2, "no answer from the stick or no device"}});
    if (command == "format" && n == 0) return report("format", _formatFfs(), kNoStick);
    if (command == "serial" && n == 0) {
        // Zero-filled so that id[0] stays 0 when nothing is written. Whatever was written is
        // printed even if the code reports failure.
        char id[29] = {};
        const int code = _getSerialNumber(id);
        if (id[0]) std::printf("%s\n", id);
        return report("serial", code, kNoStick);
    }
    if (command == "freq" && n == 0) {
        unsigned frequency = 0;
        const int code = _getFreq(&frequency);
        // The frequency is printed only for a zero code, while report also accepts positive codes
        // as success.
        if (code == 0) std::printf("%u\n", frequency);
        return report("freq", code, kNoStick);
    }
    if (command == "leds" && n == 1) {
        int leds = 0;
        if (!parseInt(args[1], leds)) return usage();
        return report("leds", _setLeds(leds), kNoStick);
    }
    return usage();
}
