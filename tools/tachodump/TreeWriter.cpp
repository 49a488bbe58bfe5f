#include "TreeWriter.h"

#include <charconv>

namespace tachodump {
namespace {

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
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::unique_ptr<TreeWriter> OutputFormat::Writer(BufferedOutput& out) const {
    if (json) return std::make_unique<JsonTreeWriter>(out, pretty);
    return std::make_unique<TextTreeWriter>(out);
}

bool BufferedOutput::Flush() {
    if (file_ && !buffer_.empty()) {
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || failed_;
        buffer_.clear();
    }
    return !failed_ && !(file_ && std::fflush(file_) != 0);
}

void TextTreeWriter::Line(std::string_view name, std::string_view value) {
    for (std::size_t i = 0; i < levels_.size(); ++i) out_.Put("  ");
    if (!levels_.empty() && levels_.back().list) {
        char digits[24];
        out_.Put('[');
        out_.Put(Decimal(++levels_.back().items, digits));
        out_.Put(']');
    } else {
        out_.Put(name);
    }
    out_.Put(':');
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
    if (!text.empty()) line.append(" (").append(text).append(")");
    Line(name, line);
}

JsonTreeWriter::JsonTreeWriter(BufferedOutput& out, bool pretty) : out_(out), pretty_(pretty) {
    out_.Put('{');
    levels_.push_back({false});
}

void JsonTreeWriter::Indent() {
    out_.Put('\n');
    for (std::size_t i = 0; i < levels_.size(); ++i) out_.Put("  ");
}

void JsonTreeWriter::Key(std::string_view name) {
    Level& level = levels_.back();
    if (!level.empty) out_.Put(',');
    level.empty = false;
    if (pretty_) Indent();
    if (level.list) return;
    String(name);
    out_.Put(pretty_ ? std::string_view(": ") : std::string_view(":"));
}

void JsonTreeWriter::Open(std::string_view name, char bracket) {
    Key(name);
    out_.Put(bracket);
    levels_.push_back({bracket == '['});
}

void JsonTreeWriter::Close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (pretty_ && !empty) Indent();
    out_.Put(bracket);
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
    char digits[24];
    out_.Put(Decimal(value, digits));
}

void JsonTreeWriter::Boolean(std::string_view name, bool value) {
    Key(name);
    out_.Put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonTreeWriter::Null(std::string_view name) {
    Key(name);
    out_.Put(std::string_view("null"));
}

void JsonTreeWriter::Code(std::string_view name, std::int64_t value, std::string_view text) {
    Begin(name);
    Number("Value", value);
    Text("Text", text);
    End();
}

void JsonTreeWriter::String(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_.Put('"');
    std::size_t plain = 0;  // start of the run not yet written
    auto flush = [&](std::size_t upTo) { out_.Put(text.substr(plain, upTo - plain)); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t length = Utf8Length(text, i)) {
                i += length;
                continue;
            }
            flush(i);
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
    out_.Put('"');
}

}  // namespace tachodump
