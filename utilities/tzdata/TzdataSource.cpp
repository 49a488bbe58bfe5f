/*
 * This file serves the zoneinfo table as a read-only view shaped like the Windows time zone keys.
 * The constructor loads the table in name order, gives each zone an Index ranked west to east, and
 * finds the current zone. SubKeys and Value lower-case the requested key and compare it with fixed
 * paths under "hkey_local_machine\\", so callers may use any case. byLower_ maps each lower-case
 * name to its position in zones_, which ZoneValue reads. CurrentValue answers from current_, and
 * the version key answers only "CurrentVersion".
 */
#include "tzdata/TzdataSource.h"

#include "registry/TimeZoneKeys.h"
#include "tzdata/ZoneDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace VYUtilities {

namespace {

constexpr std::string_view kHive = "hkey_local_machine\\";

// Only ASCII A-Z are lowered, so the result does not depend on the locale, and other bytes pass
// through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

std::string Full(const char* key) { return Lower(std::string(kHive) + key); }

std::vector<std::uint8_t> Bytes(const std::uint8_t* first, std::size_t count) { return {first, first + count}; }

// The bits of the signed value are kept: -60 becomes 4294967236.
RegValue Dword(std::int32_t value) { return RegValue(static_cast<std::uint32_t>(value)); }

}  // namespace

TzdataSettings TzdataSettings::FromEnvironment() {
    TzdataSettings settings;
    // An empty TZDIR is ignored, but an empty TZ is kept, and FindCurrentZone reads it as UTC.
    if (const char* dir = std::getenv("TZDIR"); dir && *dir) settings.zoneinfo = dir;
    if (const char* tz = std::getenv("TZ")) settings.current.tz = tz;
    return settings;
}

TzdataSource::TzdataSource(const TzdataSettings& settings) {
    const auto table = LoadZoneDirectory(settings.zoneinfo);
    for (const auto& [name, rules] : table) {
        // When two names match apart from case, emplace keeps the first in byLower_; both stay in
        // zones_.
        byLower_.emplace(Lower(name), zones_.size());
        zones_.push_back(Zone{name, rules, 0});
    }
    // Index: west to east, then by name.
    std::vector<std::size_t> order(zones_.size());
    std::iota(order.begin(), order.end(), 0);
    // A larger Bias lies further west, so sorting on descending Bias runs west to east;
    // stable_sort keeps the table's name order among zones with the same Bias.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return zones_[a].rules.tzi.Bias > zones_[b].rules.tzi.Bias;
    });
    // order[i] is the zone at rank i: New York (300), then UTC (0), then Berlin (-60) get 0, 1 and
    // 2.
    for (std::size_t i = 0; i < order.size(); ++i) zones_[order[i]].index = static_cast<std::int32_t>(i);

    CurrentZoneSettings current = settings.current;
    // A TZ path is judged against the same folder the table came from.
    current.zoneinfo = settings.zoneinfo;
    current_ = FindCurrentZone(current, table);
}

std::optional<std::vector<std::string>> TzdataSource::SubKeys(std::string_view key) const {
    const std::string lower = Lower(key);
    // Zone names are listed in table order, not Index order.
    if (lower == Full(kTimeZonesKey)) {
        std::vector<std::string> names;
        names.reserve(zones_.size());
        for (const Zone& zone : zones_) names.push_back(zone.name);
        return names;
    }
    const std::string zonePrefix = Full(kTimeZonesKey) + "\\";
    // A known zone key exists but has no subkeys, which gives an empty list; nullopt means there
    // is no such key.
    if (lower.starts_with(zonePrefix) && byLower_.contains(lower.substr(zonePrefix.size()))) {
        return std::vector<std::string>{};
    }
    return std::nullopt;
}

std::optional<RegValue> TzdataSource::Value(std::string_view key, std::string_view name) const {
    const std::string lower = Lower(key);
    const std::string zonePrefix = Full(kTimeZonesKey) + "\\";
    if (lower.starts_with(zonePrefix)) {
        auto it = byLower_.find(lower.substr(zonePrefix.size()));
        return it == byLower_.end() ? std::nullopt : ZoneValue(zones_[it->second], name);
    }
    if (lower == Full(kCurrentZoneKey)) return CurrentValue(name);
    if (lower == Full(kVersionKey) && Lower(name) == "currentversion") return RegValue(std::string("6.1"));
    return std::nullopt;
}

std::optional<RegValue> TzdataSource::ZoneValue(const Zone& zone, std::string_view name) const {
    const std::string n = Lower(name);
    // For example, a Bias of -600 and Australia/Sydney give "(UTC+10:00) Australia/Sydney".
    if (n == "display") return RegValue(UtcOffsetText(zone.rules.tzi.Bias) + " " + zone.name);
    if (n == "std") return RegValue(zone.rules.Std);
    if (n == "dlt") return RegValue(zone.rules.Dlt);
    // Index is a DWORD, so reading it as a string gives the caller's default.
    if (n == "index") return Dword(zone.index);
    if (n == "tzi") {
        const auto tzi = zone.rules.tzi.Encode();
        return RegValue(Bytes(tzi.data(), tzi.size()));
    }
    return std::nullopt;
}

std::optional<RegValue> TzdataSource::CurrentValue(std::string_view name) const {
    const std::string n = Lower(name);
    const Tzi& tzi = current_.rules.tzi;
    const auto encoded = tzi.Encode();
    if (n == "bias") return Dword(tzi.Bias);
    if (n == "standardbias") return Dword(tzi.StandardBias);
    if (n == "daylightbias") return Dword(tzi.DaylightBias);
    if (n == "standardname") return RegValue(current_.rules.Std);
    if (n == "daylightname") return RegValue(current_.rules.Dlt);
    // These are slices of the encoded Tzi at its StandardDate and DaylightDate offsets, each
    // TransitionRule::kSize bytes long.
    if (n == "standardstart") return RegValue(Bytes(encoded.data() + Tzi::kStandardDateAt, TransitionRule::kSize));
    if (n == "daylightstart") return RegValue(Bytes(encoded.data() + Tzi::kDaylightDateAt, TransitionRule::kSize));
    // The name is "" when the current rules came from a POSIX text or a plain localtime file.
    if (n == "timezonekeyname") return RegValue(current_.name);
    return std::nullopt;
}

}  // namespace VYUtilities
