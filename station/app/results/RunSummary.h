#pragma once
// What a clerk checks after a run, read back from the container it filed:
// the vehicle or the card holder, the days it covers, the signatures.
#include <QString>
#include <filesystem>

namespace corvane::app {

struct RunSummary {
    QString subject;     // "Fahrzeug VIN (registration)" or "Karte: holder (card number)"
    QString period;      // first and last day with activities, and their number
    QString signatures;  // valid, invalid (with what failed) or unsigned
    bool valid = false;  // decoded, signed, every signature valid
};

// Decodes `container` (a ".dlc"); texts in the installed language. A file
// that cannot be decoded gives the reason as `signatures`.
RunSummary SummarizeContainer(const std::filesystem::path& container);

}  // namespace corvane::app
