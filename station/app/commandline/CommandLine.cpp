/*
 * Parses a command line of slash switches into a CommandLine record. SplitArguments cuts the text
 * at slashes that begin a switch. ParseCommandLine then looks for each switch's letter pair in
 * every piece and reads the value after the piece's first two characters, with LeadingNumber for
 * numbers and Trim for texts.
 */
#include "commandline/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace corvane::app {
namespace {

// Two-character prefixes that mark a switch after a slash; P: counts only in upper case, the
// others in either case.
constexpr std::string_view kSwitches[] = {"W:", "C:", "F:", "TC", "T:", "D:", "S:", "L:", "P:"};

// Tells whether the text right after a slash begins a switch, so that a slash inside a value, such
// as a path, does not split it; fewer than two characters never do.
bool StartsSwitch(std::string_view rest) {
    if (rest.size() < 2) return false;
    for (auto s : kSwitches) {
        // "TC" has no colon: only a whole word counts, not "/tcuser/".
        if (s == "TC" && rest.size() > 2 && rest[2] != ' ' && rest[2] != '\t' && rest[2] != '/') continue;
        if (rest.substr(0, 2) == s) return true;
        // Compares letter by letter ignoring case, so "f:" matches F:; P: is left out here and
        // counts only when written exactly.
        if (s != "P:" && std::toupper(static_cast<unsigned char>(rest[0])) == s[0] &&
            std::toupper(static_cast<unsigned char>(rest[1])) == s[1])
            return true;
    }
    return false;
}

// Upper case anywhere, or lower case (not for P:).
bool Has(std::string_view piece, std::string_view upper, bool lowerToo = true) {
    // Only all-upper or all-lower spellings count, so "Tc" matches neither TC nor tc.
    if (piece.find(upper) != std::string_view::npos) return true;
    if (!lowerToo) return false;
    std::string lower(upper);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return piece.find(lower) != std::string_view::npos;
}

// Strips only space characters, not tabs; a text of spaces alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

}  // namespace

// Reads an optional sign and decimal digits after leading white space, stopping at any other
// character: "  -12abc" gives -12 and "x" gives 0. n is capped at 2147483648 while reading, so it
// cannot overflow. A positive result is then cut to 2147483647, and a negative one is at most
// -2147483648.
std::int32_t LeadingNumber(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    std::int64_t n = 0;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
        n = std::min<std::int64_t>(n * 10 + (v[i] - '0'), std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    n = negative ? -n : std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(n);
}

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/') continue;
        // A slash starts a new piece at the start of the text, after a blank, or anywhere a switch
        // follows it. The slash itself is dropped, so text that begins with "/" yields an empty
        // first piece.
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t';
        if (!wordStart && !StartsSwitch(text.substr(i + 1))) continue;
        pieces.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    // Text after the last split becomes the final piece; nothing is added when the text ends at a
    // split.
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

CommandLine ParseCommandLine(std::string_view text) {
    CommandLine c;
    for (const std::string& piece : SplitArguments(text)) {
        // The value is whatever follows the first two characters: "W:3 " gives "3 ", which
        // LeadingNumber reads as 3. A piece shorter than two characters gives an empty value.
        const std::string_view value = std::string_view(piece).substr(std::min<std::size_t>(2, piece.size()));
        if (Has(piece, "W:")) c.automaticMode = LeadingNumber(value);
        if (Has(piece, "C:")) c.cValue = LeadingNumber(value);
        if (Has(piece, "F:")) {
            std::string target(value);
            // All double quotes are removed, so "a b" in quotes becomes a b; targetGiven is set
            // even when the target ends up empty.
            target.erase(std::remove(target.begin(), target.end(), '"'), target.end());
            c.cardTarget = Trim(target);
            c.targetGiven = true;
        }
        if (Has(piece, "TC")) c.tcFlag = true;
        if (Has(piece, "T:")) c.optionMask = LeadingNumber(value);
        if (Has(piece, "D:")) {
            c.days = LeadingNumber(value);
            // daysText is rebuilt from the parsed number, so "D:007x" gives 7 and "7".
            c.daysText = std::to_string(c.days);
        }
        // Only the exact number 1 sets sFlag; S:0 or a value that is not a number clears it.
        if (Has(piece, "S:")) c.sFlag = LeadingNumber(value) == 1;
        if (Has(piece, "L:")) c.lValue = LeadingNumber(value);
        if (Has(piece, "P:", false)) c.pText = Trim(value);
    }
    return c;
}

}  // namespace corvane::app
