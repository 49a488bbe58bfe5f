#pragma once
// Retention: removing downloads older than the company keeps them, never
// any inside the legal minimum of twelve months.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/Queries.h"

namespace corvane::archive {

// "18m", "2y", "400d", "60w" in days (a month 30.44 days, a year 365.25); nullopt when malformed.
std::optional<std::int64_t> ParseRetention(const std::string& text);
inline constexpr std::int64_t kLegalMinimumDays = 365;

// The downloads made before now - days; removes them (and what was derived
// from them) unless dryRun. std::invalid_argument when days is inside the
// legal minimum.
std::vector<DownloadRow> Prune(Database& db, std::int64_t days, std::int64_t now, bool dryRun);

}  // namespace corvane::archive
