/*
 * Turns an engine's run results into texts for people and a process exit code. Request bits become
 * comma-joined block names in either language. Each refusal recorded by the engine becomes a
 * sentence naming the block, its TREP byte and the negative code. The exit code is chosen from
 * interruption, write failures, whether anything was filed or answered, and whether blocks are
 * missing.
 */
#include "RunOutcome.h"

#include <algorithm>
#include <cstdio>

#include "Engine.h"

namespace corvane::engine {
namespace {

// Ties a request bit to its names in both languages.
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

// Names come in table order, whatever the flag order. For example, kTechnicalData|kOverview gives
// "overview, technical data". Unknown bits are ignored, and zero gives an empty string.
std::string BlockNames(std::uint32_t flags, Language language) {
    std::string out;
    for (const auto& block : kBlocks) {
        if (!(flags & block.bits)) continue;
        if (!out.empty()) out += ", ";
        out += language == Language::English ? block.english : block.german;
    }
    return out;
}

namespace {

// The request bit a TREP number stands for.
std::uint32_t BlockOfTrep(int trep) {
    // TREPs 11 to 19 are checked before the last digit, so 11 gives bit 0x400 rather than
    // kOverview, and 13 gives 0x1000. TREPs 21 and 31 give kOverview, and unmatched TREPs give 0,
    // which names no block.
    if (trep == 6) return kDriverCard;
    if (trep >= 11 && trep <= 19) return 0x400u << (trep - 11);
    switch (trep % 10) {
        case 1: return kOverview;
        case 2: return kActivities;
        case 3: return kEventsFaults;
        case 4: return kDetailedSpeed;
        case 5: return kTechnicalData;
        default: return 0;
    }
}

// Negative response codes of the download protocol.
const char* CodeName(std::uint8_t code, Language language) {
    // Codes not listed get the "unknown code" text.
    const bool en = language == Language::English;
    switch (code) {
        case 0x10: return en ? "general reject" : "allgemeine Ablehnung";
        case 0x11: return en ? "service not supported" : "Dienst nicht unterstützt";
        case 0x12: return en ? "sub-function not supported" : "Unterfunktion nicht unterstützt";
        case 0x13: return en ? "incorrect message length" : "falsche Nachrichtenlänge";
        case 0x22: return en ? "conditions not correct" : "Bedingungen nicht erfüllt";
        case 0x31: return en ? "request out of range" : "Anfrage außerhalb des Bereichs";
        case 0x50: return en ? "upload not accepted" : "Upload nicht angenommen";
        case 0xFA: return en ? "data not available" : "Daten nicht verfügbar";
        default: return en ? "unknown code" : "unbekannter Code";
    }
}

}  // namespace

// Gives one sentence per refusal, in the engine's order, with the TREP and the code as two hex
// digits followed by h, such as 25h.
std::vector<std::string> RefusalTexts(const Engine& engine, Language language) {
    std::vector<std::string> texts;
    for (const auto& refusal : engine.Refusals()) {
        char trep[8], code[8];
        std::snprintf(trep, sizeof trep, "%02Xh", Engine::TrepByte(refusal.trep));
        std::snprintf(code, sizeof code, "%02Xh", refusal.code);
        const std::string block = BlockNames(BlockOfTrep(refusal.trep), language);
        texts.push_back(language == Language::English
                            ? "the VU refused " + block + " (TREP " + trep + ") with code " + code + " (" +
                                  CodeName(refusal.code, language) + ")"
                            : "Die VU hat " + block + " (TREP " + trep + ") abgelehnt, Code " + code + " (" +
                                  CodeName(refusal.code, language) + ")");
    }
    return texts;
}

// Returns the first matching file's missing bits, or 0 for a path the engine did not file.
std::uint32_t MissingBlocks(const Engine& engine, const std::filesystem::path& raw) {
    for (const auto& file : engine.RawFiles())
        if (file.path == raw) return file.missing;
    return 0;
}

// Checked in order: interruption first, then write or conversion errors, then a VU that filed
// nothing and never answered. After that, a failed result, any missing block or nothing filed
// gives kExitSomeBlocksFailed.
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
