/*
 * Reads and writes registry export text. A Parser walks the text once with a byte position and a
 * 1-based line number, sending each line to key, value or comment handling; a malformed line
 * throws RegistryError, which Lenient either passes on or records before skipping to the line end.
 * Two hash indexes from lower-cased names to vector positions let repeated keys and values merge
 * in place. FormatRegFile writes text with the same two escapes ParseQuoted accepts.
 */
#include "platform/registry/RegFileFormat.h"

#include <cstdio>
#include <unordered_map>

namespace corvane::platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

class Parser {
public:
    Parser(std::string_view text, const std::filesystem::path& file, std::vector<RegistryError>* skipped)
        : text_(text), file_(file), skipped_(skipped) {}

    RegDocument Parse() {
        // A UTF-8 byte order mark is skipped; pos_ moves on without a line change.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3;
        }
        // Leading blank lines are passed over, so a text of only whitespace is also an empty
        // document.
        SkipWhitespaceAndNewlines();
        RegDocument doc;
        if (AtEnd()) {
            return doc;
        }
        // The header must be the first non-blank line; when errors are collected, a wrong header
        // is recorded and parsing goes on as if it were there.
        Lenient([&] {
            if (RestOfLine() != kRegFileHeader) {
                Fail("expected \"" + std::string(kRegFileHeader) + "\"");
            }
        });
        SkipLine();
        // key is an index into doc.keys, or kNoKey before any key line (a value then fails), or
        // kSkippedKey after a failed key line.
        std::size_t key = kNoKey;
        for (;;) {
            SkipWhitespaceAndNewlines();
            if (AtEnd()) {
                return doc;
            }
            const char c = text_[pos_];
            const bool keyLine = c == '[';
            // A failed value line keeps the current key, so later values still land in it; only a
            // failed key line sends them away.
            if (!Lenient([&] { ParseLine(doc, key); }) && keyLine) {
                key = kSkippedKey;  // its values go with it
            }
        }
    }

private:
    static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    static constexpr std::size_t kSkippedKey = static_cast<std::size_t>(-2);

    // Runs `parse`; a failure throws unless errors are collected, in which
    // case it is recorded and the rest of its line is passed over.
    template <typename Parse>
    bool Lenient(Parse parse) {
        // SkipLine stops on the newline without passing it, so the next SkipWhitespaceAndNewlines
        // counts that line.
        try {
            parse();
            return true;
        } catch (const RegistryError& e) {
            if (!skipped_) throw;
            skipped_->push_back(e);
            SkipLine();
            return false;
        }
    }

    void ParseLine(RegDocument& doc, std::size_t& key) {
        const char c = text_[pos_];
        if (c == ';') {
            SkipLine();
        } else if (c == '[') {
            std::string path = ParseKeyLine();
            // A key seen again in any ASCII case resumes its first entry and keeps the first
            // spelling: [HKCU\A] then [hkcu\a] give one key named HKCU\A.
            auto [it, fresh] = keyIndex_.try_emplace(LowerAscii(path), doc.keys.size());
            if (fresh) {
                doc.keys.push_back(RegKey{std::move(path), {}});
            }
            key = it->second;
        } else if (c == '"' || c == '@') {
            if (key == kNoKey) {
                Fail("value outside a key");
            }
            std::string name = ParseValueName();
            RegValue value = ParseValueData();
            // Only blanks may follow the data, so a comment after a value fails the line.
            ExpectLineEnd();
            // A value under a skipped key is still parsed, so its own errors are reported, but it
            // is not stored.
            if (key != kSkippedKey) {
                AddValue(doc.keys[key], std::move(name), std::move(value));
            }
        } else {
            Fail("unexpected text");
        }
    }

    // Like RegKey::Set, but through an index: a large file must not cost
    // quadratic time. A repeated key or value merges, the later value wins.
    void AddValue(RegKey& key, std::string name, RegValue value) {
        // The index key joins path and name with a newline; a parsed key path comes from one line
        // and holds none, so the first newline always separates the two.
        auto [it, fresh] = valueIndex_.try_emplace(LowerAscii(key.path) + '\n' + LowerAscii(name), key.values.size());
        if (fresh) {
            key.values.push_back(RegEntry{std::move(name), std::move(value)});
        } else {
            key.values[it->second].value = std::move(value);
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { Fail(what, line_); }
    [[noreturn]] void Fail(const std::string& what, int line) const { throw RegistryError(file_, line, what); }

    bool AtEnd() const { return pos_ >= text_.size(); }

    void Advance() {
        // Only Advance counts lines; the bare ++pos_ elsewhere is used only where the byte is not
        // a newline.
        if (text_[pos_] == '\n') {
            ++line_;
        }
        ++pos_;
    }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    }

    void SkipWhitespaceAndNewlines() {
        while (!AtEnd() && (IsBlank(text_[pos_]) || text_[pos_] == '\r' || text_[pos_] == '\n')) Advance();
    }

    // The current line without its line end and trailing blanks.
    std::string_view RestOfLine() const {
        std::string_view rest = text_.substr(pos_);
        // Stops before the newline, so a key line cannot span lines; a final line without a
        // newline is taken whole.
        rest = rest.substr(0, rest.find('\n'));
        while (!rest.empty() && (rest.back() == '\r' || IsBlank(rest.back()))) rest.remove_suffix(1);
        return rest;
    }

    void SkipLine() {
        while (!AtEnd() && text_[pos_] != '\n') ++pos_;
    }

    void ExpectLineEnd() {
        SkipBlanks();
        // A CR just before the newline is accepted, but the newline is left for the main loop to
        // count; the end of the text also ends the line.
        if (!AtEnd() && text_[pos_] == '\r') ++pos_;
        if (!AtEnd() && text_[pos_] != '\n') {
            Fail("unexpected text after the value");
        }
    }

    // "[path]": the path runs to the last "]" of the line, as key names may hold "]".
    std::string ParseKeyLine() {
        std::string_view line = RestOfLine();
        // Example: [HKCU\A]x] gives the path HKCU\A]x, since only the last character must be ]; a
        // trailing backslash inside the brackets is trimmed.
        if (line.size() < 2 || line.back() != ']') {
            Fail("key line without closing \"]\"");
        }
        std::string_view path = TrimKeyPath(line.substr(1, line.size() - 2));
        if (path.empty()) {
            Fail("empty key name");
        }
        if (path.front() == '-') {
            Fail("key deletion lines are not supported");
        }
        SkipLine();
        return std::string(path);
    }

    // A quoted text with \\ and \" escapes; it may span lines.
    std::string ParseQuoted() {
        ++pos_;  // opening quote
        const int startLine = line_;
        std::string out;
        for (;;) {
            if (AtEnd()) {
                // An unclosed text is reported at the line where it opened, not at the end of the
                // text.
                Fail("text without closing quote", startLine);
            }
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\\') {
                ++pos_;
                // Other escapes, such as \n, are rejected rather than kept literally, so text
                // written by AppendQuoted reads back unchanged.
                if (AtEnd() || (text_[pos_] != '\\' && text_[pos_] != '"')) {
                    Fail("invalid escape in quoted text (only \\\\ and \\\" are allowed)");
                }
                out += text_[pos_++];
                continue;
            }
            out += c;
            Advance();
        }
    }

    std::string ParseValueName() {
        std::string name;
        if (text_[pos_] == '@') {
            ++pos_;
        } else {
            name = ParseQuoted();
        }
        SkipBlanks();
        if (AtEnd() || text_[pos_] != '=') {
            Fail("expected \"=\" after the value name");
        }
        ++pos_;
        SkipBlanks();
        return name;
    }

    RegValue ParseValueData() {
        std::string_view rest = text_.substr(pos_);
        if (!rest.empty() && rest.front() == '"') {
            return ParseQuoted();
        }
        if (StartsWithNoCase(rest, "dword:")) {
            pos_ += 6;
            return ParseDword();
        }
        if (StartsWithNoCase(rest, "hex:")) {
            pos_ += 4;
            return ParseHex();
        }
        // Typed hex forms and deletions get their own messages; anything else ends in the generic
        // error.
        if (StartsWithNoCase(rest, "hex(")) {
            Fail("unsupported value type (only text, dword: and hex: are supported)");
        }
        if (!rest.empty() && rest.front() == '-') {
            Fail("value deletion lines are not supported");
        }
        Fail("invalid value data");
    }

    std::uint32_t ParseDword() {
        std::uint32_t v = 0;
        int digits = 0;
        // At most 8 digits fit 32 bits, so the shifts cannot overflow: dword:0000000a gives 10 and
        // a ninth digit fails.
        for (int d; !AtEnd() && (d = HexDigit(text_[pos_])) >= 0; ++pos_) {
            if (++digits > 8) {
                Fail("dword value with more than 8 hex digits");
            }
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        if (digits == 0) {
            Fail("dword value without hex digits");
        }
        return v;
    }

    // "01,02,ff" with optional blanks, and "\" continuing onto the next line.
    std::vector<std::uint8_t> ParseHex() {
        std::vector<std::uint8_t> out;
        bool needByte = false;  // after a comma another byte must follow
        for (;;) {
            SkipBlanks();
            if (AtEnd()) break;
            char c = text_[pos_];
            // A backslash must be the last non-blank of its line; the next line's leading blanks
            // are then skipped by the loop.
            if (c == '\\') {
                ++pos_;
                SkipBlanks();
                if (!AtEnd() && text_[pos_] == '\r') ++pos_;
                if (AtEnd() || text_[pos_] != '\n') {
                    Fail("\"\\\" must end the line in a hex value");
                }
                Advance();
                continue;
            }
            int hi = HexDigit(c);
            // The first non-hex byte ends the value, leaving it for ExpectLineEnd to judge.
            if (hi < 0) break;
            if (!out.empty() && !needByte) {
                Fail("missing \",\" between hex bytes");
            }
            ++pos_;
            int lo = AtEnd() ? -1 : HexDigit(text_[pos_]);
            // A lone digit is a byte of its own value: a,0b gives 0x0a and 0x0b.
            out.push_back(static_cast<std::uint8_t>(lo < 0 ? hi : (hi << 4) | lo));
            if (lo >= 0) ++pos_;
            needByte = false;
            SkipBlanks();
            if (!AtEnd() && text_[pos_] == ',') {
                ++pos_;
                needByte = true;
            }
        }
        // A trailing comma fails unless a continuation brought another byte; a bare hex: gives no
        // bytes.
        if (needByte) {
            Fail("hex value ends with \",\"");
        }
        return out;
    }

    std::string_view text_;
    const std::filesystem::path& file_;
    std::vector<RegistryError>* skipped_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::unordered_map<std::string, std::size_t> keyIndex_;
    std::unordered_map<std::string, std::size_t> valueIndex_;
};

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Only backslash and quote are escaped, matching ParseQuoted; a newline is written as is
        // and stays inside the quotes.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// regedit keeps lines within 80 columns: "xx," per byte, "\" and an indent of two blanks.
void AppendHex(std::string& out, std::size_t lineStart, const std::vector<std::uint8_t>& bytes,
               std::string_view newline) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "hex:";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool last = i + 1 == bytes.size();
        // out.size() - lineStart is the current column; a wrap comes when the byte and its comma
        // would pass column 79, leaving room for the backslash. A continuation line, opening with
        // two blanks, holds 25 bytes (2 + 25 * 3 = 77), or 26 when the 26th is the last, ending at
        // column 79.
        if (out.size() - lineStart + (last ? 2 : 3) > 79) {
            out += '\\';
            out += newline;
            // lineStart is taken before the indent, so the two blanks count toward the width.
            lineStart = out.size();
            out += "  ";
        }
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
        if (!last) out += ',';
    }
}

}  // namespace

RegDocument ParseRegFile(std::string_view text, const std::filesystem::path& file,
                         std::vector<RegistryError>* skipped) {
    return Parser(text, file, skipped).Parse();
}

LineEnd LineEndOf(std::string_view text) {
    const auto end = text.find('\n');
    // Only the first newline decides: a\r\nb\nc is Crlf, and a text without a newline is Lf.
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? LineEnd::Crlf : LineEnd::Lf;
}

std::string FormatRegFile(const RegDocument& doc, LineEnd lineEnd) {
    const std::string_view newline = lineEnd == LineEnd::Crlf ? "\r\n" : "\n";
    std::string out(kRegFileHeader);
    out += newline;
    out += newline;
    for (const auto& key : doc.keys) {
        out += '[';
        out += key.path;
        out += ']';
        out += newline;
        for (const auto& e : key.values) {
            // The column count starts at the value's own line, so the name and hex: reduce how
            // many bytes fit before the first wrap.
            std::size_t lineStart = out.size();
            if (e.name.empty()) {
                out += '@';
            } else {
                AppendQuoted(out, e.name);
            }
            out += '=';
            if (const auto* s = std::get_if<std::string>(&e.value)) {
                AppendQuoted(out, *s);
            } else if (const auto* d = std::get_if<std::uint32_t>(&e.value)) {
                char buf[16];
                // Always eight lower-case digits: 10 gives dword:0000000a.
                std::snprintf(buf, sizeof buf, "dword:%08x", *d);
                out += buf;
            } else {
                AppendHex(out, lineStart, std::get<std::vector<std::uint8_t>>(e.value), newline);
            }
            out += newline;
        }
        out += newline;
    }
    return out;
}

}  // namespace corvane::platform
