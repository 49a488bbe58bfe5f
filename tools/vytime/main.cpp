// vytime list
// vytime [--zone N] to-local|to-utc|dst YYYY-MM-DDTHH:MM:SS
// Exit codes: 0 done, 1 the conversion failed, 2 wrong usage.
#include "converter/TimeConverter.h"
#include "oledate/OleDateText.h"
#include "values/TachoError.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using VYUtilities::TimeConverter;

int Usage() {
    std::fputs("usage: vytime list\n"
               "       vytime [--zone N] to-local|to-utc|dst YYYY-MM-DDTHH:MM:SS\n",
               stderr);
    return 2;
}

int List(const TimeConverter& converter) {
    const std::vector<std::string> names = converter.TimeZoneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool selected = static_cast<std::int32_t>(i) == converter.Index();
        std::printf("%zu%s\t%s\n", i, selected ? "*" : "", names[i].c_str());
    }
    return 0;
}

int Convert(TimeConverter& converter, std::string_view command, std::string_view when) {
    const auto date = VYUtilities::ParseOleDate(when);
    if (!date) {
        std::fprintf(stderr, "vytime: not a date of the form YYYY-MM-DDTHH:MM:SS: %.*s\n",
                     static_cast<int>(when.size()), when.data());
        return 2;
    }
    if (command == "dst") {
        std::puts(converter.DaylightSaving(*date) ? "true" : "false");
    } else if (command == "to-local") {
        std::puts(VYUtilities::FormatOleDate(converter.UniversalToLocalTime(*date)).c_str());
    } else {
        std::puts(VYUtilities::FormatOleDate(converter.LocalToUniversalTime(*date)).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::optional<std::int32_t> zone;
    if (args.size() >= 2 && args[0] == "--zone") {
        std::int32_t n = 0;
        const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), n);
        if (ec != std::errc() || end != args[1].data() + args[1].size()) return Usage();
        zone = n;
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool list = args.size() == 1 && args[0] == "list" && !zone;
    const bool convert = args.size() == 2 && (args[0] == "to-local" || args[0] == "to-utc" || args[0] == "dst");
    if (!list && !convert) return Usage();
    try {
        TimeConverter converter;
        if (list) return List(converter);
        if (zone) converter.setIndex(*zone);
        return Convert(converter, args[0], args[1]);
    } catch (const VYTachoData::TachoError& e) {
        std::fprintf(stderr, "vytime: error %d: %s\n", e.Number(), e.what());
        return 1;
    }
}
