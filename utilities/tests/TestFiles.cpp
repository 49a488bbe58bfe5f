/*
 * Builds fixtures for the tests: a fresh temp folder per test, file writing, and the text of a
 * .reg file holding Windows-style zone keys, a version value and the current zone. RegFileText
 * encodes each zone's TZI with Tzi::Encode and writes dword and hex values in .reg syntax. The
 * preset zone functions supply records, and CurrentOf copies one of them into current-zone form.
 * Tests write this text with WriteFile inside a TempFolder and read it back through the registry
 * store.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace VYUtilities::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // The counter is shared by every TempFolder object. Together with the process id, it keeps
    // folder names distinct across parallel test processes and across several folders in one test.
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::path(::testing::TempDir()) /
            ("vyutil-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             (info ? std::string(info->name()) : std::string("x")));
    // Clears anything left under the same name before the folder is created.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Creates the parent folders and writes the bytes unchanged, replacing any earlier content. A
// failed ASSERT_TRUE returns from this helper only.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << file;
}

// The week number goes into wDay, where 5 stands for the last week of the month, as in WEurope's
// Rule(10, 0, 5, 3).
TransitionRule Rule(std::uint16_t month, std::uint16_t dayOfWeek, std::uint16_t week, std::uint16_t hour) {
    TransitionRule r;
    r.wMonth = month;
    r.wDayOfWeek = dayOfWeek;
    r.wDay = week;
    r.wHour = hour;
    return r;
}

namespace {

// Backslashes and quotes are escaped with a backslash, so the text a\b is written as "a\\b".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Dword(std::int32_t v) {
    char buf[16];
    // The cast gives the two's-complement bits, so -60 is written as dword:ffffffc4.
    std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<std::uint32_t>(v));
    return buf;
}

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    std::string out = "hex:";
    for (std::size_t i = 0; i < n; ++i) {
        char buf[4];
        // The buffer holds a comma, two hex digits and the NUL. Only the first byte has no comma,
        // so {0xa8, 0xfd} gives hex:a8,fd.
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

}  // namespace

// The version key is written only when a version is given, and the current-zone key only when a
// current zone is given. Each zone becomes a sub-key of zonesKey named by its key.
std::string RegFileText(const std::vector<RegZone>& zones, const std::optional<std::string>& version,
                        const std::optional<RegCurrent>& current, const std::string& zonesKey) {
    const std::string hklm = "HKEY_LOCAL_MACHINE\\";
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    if (version) {
        text += "[" + hklm + "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n";
        text += "\"CurrentVersion\"=" + Quoted(*version) + "\n\n";
    }
    for (const RegZone& z : zones) {
        text += "[" + hklm + zonesKey + "\\" + z.key + "]\n";
        text += "\"Display\"=" + Quoted(z.display) + "\n";
        text += "\"Dlt\"=" + Quoted(z.dlt) + "\n";
        text += "\"Std\"=" + Quoted(z.std) + "\n";
        text += "\"Index\"=" + Dword(z.index) + "\n";
        if (z.tzi) {
            const auto bytes = z.tzi->Encode();
            // A smaller tziBytes cuts the TZI value short. A larger one is capped at the full
            // encoding.
            text += "\"TZI\"=" + Hex(bytes.data(), std::min(z.tziBytes, bytes.size())) + "\n";
        }
        text += "\n";
    }
    if (current) {
        text += "[" + hklm + "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation]\n";
        text += "\"Bias\"=" + Dword(current->bias) + "\n";
        text += "\"StandardBias\"=" + Dword(current->standardBias) + "\n";
        text += "\"DaylightBias\"=" + Dword(current->daylightBias) + "\n";
        text += "\"StandardName\"=" + Quoted(current->standardName) + "\n";
        text += "\"DaylightName\"=" + Quoted(current->daylightName) + "\n";
        text += "\"TimeZoneKeyName\"=" + Quoted(current->keyName) + "\n";
        // The start rules are stored as separate values. The code encodes a Tzi holding only the
        // two rules, then copies TransitionRule::kSize bytes from each rule's offset, so they keep
        // the same layout they have inside TZI.
        Tzi rules;
        rules.StandardDate = current->standardStart;
        rules.DaylightDate = current->daylightStart;
        const auto bytes = rules.Encode();
        text += "\"StandardStart\"=" + Hex(bytes.data() + Tzi::kStandardDateAt, TransitionRule::kSize) + "\n";
        text += "\"DaylightStart\"=" + Hex(bytes.data() + Tzi::kDaylightDateAt, TransitionRule::kSize) + "\n\n";
    }
    return text;
}

RegZone WEurope() {
    return {"W. Europe Standard Time", 110, "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
            "W. Europe Standard Time", "W. Europe Daylight Time",
            Tzi{-60, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)}};
}

RegZone CentralEurope() {
    return {"Central Europe Standard Time", 95, "(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague",
            "Central Europe Standard Time", "Central Europe Daylight Time",
            Tzi{-60, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)}};
}

RegZone AusEastern() {
    return {"AUS Eastern Standard Time", 255, "(UTC+10:00) Canberra, Melbourne, Sydney",
            "AUS Eastern Standard Time", "AUS Eastern Daylight Time",
            Tzi{-600, 0, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2)}};
}

RegZone China() {
    return {"China Standard Time", 210, "(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "China Standard Time",
            "China Daylight Time", Tzi{-480, 0, -60, {}, {}}};
}

RegZone Eastern() {
    return {"Eastern Standard Time", 35, "(UTC-05:00) Eastern Time (US & Canada)", "Eastern Standard Time",
            "Eastern Daylight Time", Tzi{300, 0, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2)}};
}

RegCurrent CurrentOf(const RegZone& zone) {
    // Dereferences zone.tzi, so the zone must have one.
    return {zone.tzi->Bias,  zone.tzi->StandardBias,      zone.tzi->DaylightBias,     zone.std,
            zone.dlt,        zone.key, zone.tzi->StandardDate, zone.tzi->DaylightDate};
}

}  // namespace VYUtilities::test
