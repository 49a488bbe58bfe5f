#include "RunOutcome.h"

#include <algorithm>

#include "Engine.h"

namespace corvane::engine {
namespace {

struct Block {
    std::uint32_t bits;
    const char* english;
    const char* german;
};

// The station's option texts name the blocks for its users.
constexpr Block kBlocks[] = {
    {kOverview, "overview", "Übersicht"},
    {kActivities, "activities", "Aktivitäten"},
    {kEventsFaults, "events and faults", "Ereignisse und Fehler"},
    {kDetailedSpeed, "detailed speed", "24h Geschwindigkeiten"},
    {kTechnicalData, "technical data", "Technische Daten"},
    {kDriverCard, "driver card", "Fahrerkarte"},
    {kSpecialData, "special data", "Sonderdaten"},
};

}  // namespace

std::string BlockNames(std::uint32_t flags, Language language) {
    std::string out;
    for (const auto& block : kBlocks) {
        if (!(flags & block.bits)) continue;
        if (!out.empty()) out += ", ";
        out += language == Language::English ? block.english : block.german;
    }
    return out;
}

std::uint32_t MissingBlocks(const Engine& engine, const std::filesystem::path& raw) {
    for (const auto& file : engine.RawFiles())
        if (file.path == raw) return file.missing;
    return 0;
}

int RunExitCode(const Engine& engine, int result, const ConvertedFiles& files) {
    if (engine.Interrupted()) return kExitInterrupted;
    if (engine.WriteFailed() || !files.errors.empty()) return kExitFilesNotWritten;
    const auto& raw = engine.RawFiles();
    const bool anyFiled = std::any_of(raw.begin(), raw.end(), [](const RawFile& f) { return f.written; });
    if (!anyFiled && !engine.VuAnswered()) return kExitVuSilent;
    const bool anyMissing = std::any_of(raw.begin(), raw.end(), [](const RawFile& f) { return f.missing != 0; });
    return result != 0 || anyMissing || !anyFiled ? kExitSomeBlocksFailed : kExitAllFiled;
}

}  // namespace corvane::engine
