#include "TreeWriter.h"

namespace tachodump {

std::string TextTreeWriter::Label(std::string_view name) {
    if (!levels_.empty() && levels_.back().list) return "[" + std::to_string(++levels_.back().items) + "]";
    return std::string(name);
}

void TextTreeWriter::Line(std::string_view name, std::string_view value) {
    out_ << std::string(2 * levels_.size(), ' ') << Label(name) << ":";
    if (!value.empty()) out_ << " " << value;
    out_ << "\n";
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
void TextTreeWriter::Number(std::string_view name, std::int64_t value) { Line(name, std::to_string(value)); }
void TextTreeWriter::Boolean(std::string_view name, bool value) { Line(name, value ? "true" : "false"); }
void TextTreeWriter::Null(std::string_view name) { Line(name, "(none)"); }

void TextTreeWriter::Code(std::string_view name, std::int64_t value, std::string_view text) {
    Line(name, std::to_string(value) + (text.empty() ? "" : " (" + std::string(text) + ")"));
}

JsonTreeWriter::JsonTreeWriter() : root_(nlohmann::ordered_json::object()) { stack_.push_back(&root_); }

nlohmann::ordered_json& JsonTreeWriter::Put(std::string_view name, nlohmann::ordered_json value) {
    nlohmann::ordered_json& parent = *stack_.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
        return parent.back();
    }
    return parent[std::string(name)] = std::move(value);
}

void JsonTreeWriter::Code(std::string_view name, std::int64_t value, std::string_view text) {
    Put(name, {{"Value", value}, {"Text", std::string(text)}});
}

}  // namespace tachodump
