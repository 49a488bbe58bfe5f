// vytime: the time converter from the command line.
#include "converter/TimeConverter.h"
#include "oledate/OleDateText.h"
#include "values/TachoError.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using VYUtilities::TimeConverter;

constexpr const char* kUsage =
    "usage: vytime list\n"
    "       vytime [--zone N|NAME] to-local|to-utc|dst YYYY-MM-DDTHH:MM:SS|now\n"
    "       vytime [--zone N|NAME] now\n"
    "       vytime --help | --version\n"
    "\n"
    "Converts between UTC and the local time of a time zone: the system's zone, or\n"
    "--zone with the number of `vytime list` or a zone name (Europe/Berlin).\n"
    "  list      the zones, the selected one marked with *\n"
    "  to-local  a UTC time (or now) as local time\n"
    "  to-utc    a local time (or the local now) as UTC\n"
    "  dst       whether daylight time applies at a local time\n"
    "  now       the local time now and its offset from UTC\n"
    "Exit codes: 0 done, 1 the conversion failed, 2 wrong usage.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int List(const TimeConverter& converter) {
    const std::vector<std::string> names = converter.TimeZoneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool selected = static_cast<std::int32_t>(i) == converter.Index();
        // Prints each zone as index, an optional star and a tab before the name, for example
        // "3*\tEurope/Berlin".
        std::printf("%zu%s\t%s\n", i, selected ? "*" : "", names[i].c_str());
    }
    return 0;
}

// The OLE date of the current UTC time.
double UtcNow() {
    using namespace std::chrono;
    const auto seconds = duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
    // The epoch gives 25569.0, and 43200 seconds later gives 25569.5.
    return seconds / 86400.0 + 25569.0;  // 1970-01-01 is day 25569 of OLE dates
}

// "+01:00" for the local time `local` of the UTC time `utc`.
std::string Offset(double local, double utc) {
    // The difference in days times 1440, rounded, gives minutes. One hour gives 60, printed as
    // "+01:00"; minus five and a half hours gives -330, printed as "-05:30".
    const long minutes = std::lround((local - utc) * 1440.0);
    char text[48];  // room for any long, though offsets have two digits
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', std::labs(minutes) / 60,
                  std::labs(minutes) % 60);
    return text;
}

// Local time and offset of the UTC time now.
int Now(const TimeConverter& converter) {
    const double utc = UtcNow(), local = converter.UniversalToLocalTime(utc);
    std::printf("%s %s\n", VYUtilities::FormatOleDate(local).c_str(), Offset(local, utc).c_str());
    return 0;
}

int Convert(TimeConverter& converter, std::string_view command, std::string_view when) {
    // "now" is always accepted; any other text must parse as an OLE date, else the result is the
    // usage exit code 2.
    std::optional<double> date = when == "now" ? std::optional<double>(UtcNow()) : VYUtilities::ParseOleDate(when);
    if (!date) {
        std::fprintf(stderr, "vytime: not a date of the form YYYY-MM-DDTHH:MM:SS: %.*s\n",
                     static_cast<int>(when.size()), when.data());
        return 2;
    }
    // "now" is a UTC time: the other commands take the local one.
    if (when == "now" && command != "to-local") *date = converter.UniversalToLocalTime(*date);
    if (command == "dst") {
        std::puts(converter.DaylightSaving(*date) ? "true" : "false");
    } else if (command == "to-local") {
        std::puts(VYUtilities::FormatOleDate(converter.UniversalToLocalTime(*date)).c_str());
    } else {
        std::puts(VYUtilities::FormatOleDate(converter.LocalToUniversalTime(*date)).c_str());
    }
    return 0;
}

// The zone of --zone: its number, or the zone whose display text ends with
// the name ("(UTC+01:00) Europe/Berlin").
std::optional<std::int32_t> ZoneIndex(const TimeConverter& converter, std::string_view zone) {
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(zone.data(), zone.data() + zone.size(), n);
    // A string that is wholly a number is returned as given, without being looked up.
    if (ec == std::errc() && end == zone.data() + zone.size()) return n;
    const auto names = converter.TimeZoneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // A name matches the whole display text or a trailing word after a space. "Europe/Berlin"
        // matches "(UTC+01:00) Europe/Berlin", but "Berlin" does not, because a '/' comes before
        // it.
        if (name == zone || (name.ends_with(zone) && name[name.size() - zone.size() - 1] == ' '))
            return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help and version count only as the sole argument.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("vytime %s\n", CORVANE_VERSION);
        return 0;
    }
    std::optional<std::string_view> zone;
    // --zone is recognised only in first place.
    if (args.size() >= 2 && args[0] == "--zone") {
        zone = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // list ignores zones, so "vytime --zone 3 list" is a usage error.
    const bool list = args.size() == 1 && args[0] == "list" && !zone;
    const bool now = args.size() == 1 && args[0] == "now";
    const bool convert = args.size() == 2 && (args[0] == "to-local" || args[0] == "to-utc" || args[0] == "dst");
    if (!list && !now && !convert) return Usage();
    try {
        // Building the converter or using it can throw a TachoError, which exits with 1; usage
        // errors exit with 2.
        TimeConverter converter;
        if (list) return List(converter);
        if (zone) {
            const auto index = ZoneIndex(converter, *zone);
            if (!index) {
                std::fprintf(stderr, "vytime: no time zone %.*s (vytime list shows them)\n", static_cast<int>(zone->size()),
                             zone->data());
                return Usage();
            }
            converter.setIndex(*index);
        }
        if (now) return Now(converter);
        return Convert(converter, args[0], args[1]);
    } catch (const VYTachoData::TachoError& e) {
        std::fprintf(stderr, "vytime: error %d: %s\n", e.Number(), e.what());
        return 1;
    }
}
