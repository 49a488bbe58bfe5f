/*
 * Holds the output buffer and the two tree writers. BufferedOutput keeps used_ bytes of output
 * plus spare room. Writers Reserve an upper bound for a whole member, fill it in place and Commit
 * its end; Grow first hands buffered bytes to the stream, then enlarges the buffer. Both writers
 * keep a stack of levels: text output uses it for indent and item numbers, JSON output for commas,
 * indent and telling members from list items. Strings are copied eight bytes at a time up to the
 * first byte that needs escaping, and Escaped handles the rest.
 */
#include "TreeWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>

namespace tachodump {
namespace {

// Returns a view into the caller's array; 24 bytes hold any int64 in decimal, sign included.
std::string_view Decimal(std::int64_t value, char (&digits)[24]) {
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return {digits, static_cast<std::size_t>(end - digits)};
}

// Length of the well-formed UTF-8 sequence at text[at], 0 when it is broken.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    // C0h and C1h are excluded, since they could only give overlong two-byte forms of ASCII; leads
    // from F5h up are rejected as well.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0h the second byte must be from A0h, and after F0h from 90h, or the sequence is
        // overlong; after F4h it must be at most 8Fh, to stay within U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Only the second byte has narrowed bounds; later bytes need only be continuation bytes 80h to
    // BFh. Example: E2 82 AC gives length 3.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

// Bytes a JSON string takes as they are: printable ASCII but quote and
// backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    // All bytes from 80h and all control bytes below 20h stay false, so they always go through
    // Escaped; 7Fh counts as plain.
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Copies the leading run of text that needs no escaping to `to` (room for
// text.size() + 8 bytes) and returns its length. Eight bytes a step: a byte
// is flagged when below 20h, from 80h, a quote or a backslash; borrows may
// flag bytes after the first flagged one, never before it, and clean bytes
// lend nothing, so the last step may overlap the one before.
std::size_t CopyPlainRun(char* to, std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
    // Sets the high bit of every zero byte in v.
    const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const auto flags = [&](std::uint64_t v) {
        // Flags bytes below 20h through the subtraction, bytes from 80h through their own high
        // bit, and quotes and backslashes by xoring them to zero.
        return ((v - kOnes * 0x20) & ~v & kHigh) | (v & kHigh) | zeroByte(v ^ (kOnes * '"')) |
               zeroByte(v ^ (kOnes * '\\'));
    };
    const std::size_t n = text.size();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!kPlain[static_cast<unsigned char>(text[i])]) return i;
            to[i] = text[i];
        }
        return n;
    }
    for (std::size_t i = 0;; i += 8) {
        // The last step is moved back so that it ends exactly at n. For n = 13 the steps start at
        // 0 and 5, rereading bytes 5 to 7, which were already found clean.
        const std::size_t at = std::min(i, n - 8);
        std::uint64_t v;
        std::memcpy(&v, text.data() + at, 8);
        // All eight bytes are stored before the check. Bytes from the flagged one on lie past the
        // returned length and are overwritten by later output.
        std::memcpy(to + at, &v, 8);
        // With the first text byte in the low byte of v, as on little-endian machines,
        // countr_zero(f) / 8 is the index of the first flagged byte.
        if (const std::uint64_t f = flags(v)) return at + static_cast<std::size_t>(std::countr_zero(f)) / 8;
        if (at == n - 8) return n;
    }
}

}  // namespace

std::unique_ptr<TreeWriter> OutputFormat::Writer(BufferedOutput& out) const {
    using Form = JsonTreeWriter::Form;
    // Lean is chosen over pretty when both are set.
    if (json) return std::make_unique<JsonTreeWriter>(out, lean ? Form::Lean : pretty ? Form::Pretty : Form::Compact);
    return std::make_unique<TextTreeWriter>(out);
}

bool BufferedOutput::Flush() {
    if (file_ && used_ > 0) {
        // failed_ stays true once set, so later successful writes cannot hide an earlier failure.
        failed_ = std::fwrite(buffer_.data(), 1, used_, file_) != used_ || failed_;
        used_ = 0;
    }
    return !failed_ && !(file_ && std::fflush(file_) != 0);
}

void BufferedOutput::Grow(std::size_t n) {
    if (file_ && used_ > 0) {
        failed_ = std::fwrite(buffer_.data(), 1, used_, file_) != used_ || failed_;
        used_ = 0;
    }
    // The buffer at least doubles and is never smaller than kChunk, which keeps repeated growth
    // amortised.
    if (buffer_.size() - used_ < n) buffer_.resize(std::max({2 * buffer_.size(), used_ + n, kChunk}));
}

void TextTreeWriter::Line(std::string_view name, std::string_view value) {
    for (std::size_t i = 0; i < levels_.size(); ++i) out_.Put("  ");
    if (!levels_.empty() && levels_.back().list) {
        char digits[24];
        out_.Put('[');
        // Items are numbered from 1, because the counter is raised before it is printed.
        out_.Put(Decimal(++levels_.back().items, digits));
        out_.Put(']');
    } else {
        out_.Put(name);
    }
    out_.Put(':');
    // Begin and BeginList pass an empty value, so their lines end in the colon.
    if (!value.empty()) {
        out_.Put(' ');
        out_.Put(value);
    }
    out_.Put('\n');
}

void TextTreeWriter::Begin(std::string_view name) {
    Line(name, {});
    levels_.push_back({false, 0});
}

void TextTreeWriter::BeginList(std::string_view name) {
    Line(name, {});
    levels_.push_back({true, 0});
}

void TextTreeWriter::Text(std::string_view name, std::string_view value) { Line(name, value); }
void TextTreeWriter::Boolean(std::string_view name, bool value) { Line(name, value ? "true" : "false"); }
void TextTreeWriter::Null(std::string_view name) { Line(name, "(none)"); }

void TextTreeWriter::Number(std::string_view name, std::int64_t value) {
    char digits[24];
    Line(name, Decimal(value, digits));
}

void TextTreeWriter::Code(std::string_view name, std::int64_t value, std::string_view text) {
    char digits[24];
    std::string line(Decimal(value, digits));
    // An empty text leaves the bare number, "3" instead of "3 ()".
    if (!text.empty()) line.append(" (").append(text).append(")");
    Line(name, line);
}

JsonTreeWriter::JsonTreeWriter(BufferedOutput& out, Form form)
    : out_(out), pretty_(form == Form::Pretty), lean_(form == Form::Lean), indent_("\n") {
    // Opens the outer object and pushes its level; Finish must close it.
    out_.Put('{');
    levels_.push_back({false});
}

char* JsonTreeWriter::Indent(char* at) {
    const std::size_t length = IndentSize();
    if (indent_.size() < length + 32) indent_.resize(std::max(length + 32, 2 * indent_.size()), ' ');
    // Copies whole 32-byte blocks, so up to 31 bytes past the indent may be written. The callers'
    // reservations cover them, and the returned end leaves them behind.
    for (std::size_t i = 0; i < length; i += 32) std::memcpy(at + i, indent_.data() + i, 32);
    return at + length;
}

// Separator, indent and a plain name go out in one piece.
void JsonTreeWriter::Key(std::string_view name) {
    Level& level = levels_.back();
    const bool comma = !level.empty;
    level.empty = false;
    // Room for the comma, the indent with its overshoot, the quotes, the colon and the blank of a
    // plain name.
    char* at = out_.Reserve(IndentSize() + name.size() + 48);
    *at = ',';
    // The comma counts only when it is needed; otherwise the indent or name overwrites it.
    at = Indent(at + comma);
    // List items have no name, so the key ends after the indent.
    if (level.list) return out_.Commit(at);
    *at = '"';
    const std::size_t plain = CopyPlainRun(at + 1, name);
    if (plain < name.size()) {
        // Drops the quote just written, because String writes its own and escapes the whole name.
        out_.Commit(at);
        String(name);
        out_.Put(pretty_ ? std::string_view(": ") : std::string_view(":"));
        return;
    }
    at += 1 + plain;
    std::memcpy(at, "\": ", 3);
    // Pretty output keeps the blank after the colon and compact output drops it: "Name": against
    // "Name":.
    out_.Commit(at + (pretty_ ? 3 : 2));
}

void JsonTreeWriter::Open(std::string_view name, char bracket) {
    Key(name);
    out_.Put(bracket);
    // The new level starts empty, so its first member gets no comma.
    levels_.push_back({bracket == '['});
}

void JsonTreeWriter::Close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    char* at = out_.Reserve(IndentSize() + 40);
    // The level is popped first, so the bracket takes the parent's indent. An empty object or list
    // closes on the same line: {} or [].
    if (!empty) at = Indent(at);
    *at = bracket;
    out_.Commit(at + 1);
}

void JsonTreeWriter::Finish() {
    Close('}');
    out_.Put('\n');
}

void JsonTreeWriter::Text(std::string_view name, std::string_view value) {
    Key(name);
    String(value);
}

void JsonTreeWriter::Number(std::string_view name, std::int64_t value) {
    Key(name);
    char* at = out_.Reserve(24);
    out_.Commit(std::to_chars(at, at + 24, value).ptr);
}

void JsonTreeWriter::Boolean(std::string_view name, bool value) {
    Key(name);
    out_.Put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonTreeWriter::Null(std::string_view name) {
    Key(name);
    out_.Put(std::string_view("null"));
}

// The text of a code is the number looked up in a published table (or a
// time the number counts): the lean form leaves it to the reader.
void JsonTreeWriter::Code(std::string_view name, std::int64_t value, std::string_view text) {
    // Lean output writes only the number; the other forms write an object with Value and Text.
    if (lean_) return Number(name, value);
    Begin(name);
    Number("Value", value);
    Text("Text", text);
    End();
}

// Names and most values are plain ASCII: one piece for those.
void JsonTreeWriter::String(std::string_view text) {
    char* at = out_.Reserve(text.size() + 16);
    *at = '"';
    const std::size_t plain = CopyPlainRun(at + 1, text);
    at += 1 + plain;
    if (plain == text.size()) {
        *at = '"';
        return out_.Commit(at + 1);
    }
    out_.Commit(at);
    // Only the committed quote and plain run stay; Escaped starts at the byte that stopped the
    // copy.
    Escaped(text, plain);
    out_.Put('"');
}

void JsonTreeWriter::Escaped(std::string_view text, std::size_t from) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t plain = from;  // start of the run not yet written
    // Writes the pending run of bytes that need no change, from plain up to upTo.
    auto flush = [&](std::size_t upTo) { out_.Put(text.substr(plain, upTo - plain)); };
    for (std::size_t i = from; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (kPlain[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // Well-formed UTF-8 joins the pending run unchanged.
            if (const std::size_t length = Utf8Length(text, i)) {
                i += length;
                continue;
            }
            flush(i);
            // Each broken byte becomes one U+FFFD on its own, and scanning goes on at the next
            // byte: C3 41 gives U+FFFD, then A.
            out_.Put("\xEF\xBF\xBD");
            plain = ++i;
            continue;
        }
        flush(i);
        switch (c) {
            case '"': out_.Put("\\\""); break;
            case '\\': out_.Put("\\\\"); break;
            case '\b': out_.Put("\\b"); break;
            case '\f': out_.Put("\\f"); break;
            case '\n': out_.Put("\\n"); break;
            case '\r': out_.Put("\\r"); break;
            case '\t': out_.Put("\\t"); break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out_.Put(std::string_view(escape, sizeof escape));
            }
        }
        plain = ++i;
    }
    flush(text.size());
}

}  // namespace tachodump
