#pragma once
// Writes an object tree as indented text or as JSON. The dump code of every
// file kind describes its objects through this interface only.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tachodump {

class TreeWriter {
public:
    virtual ~TreeWriter() = default;
    // Objects and lists nest; inside a list, names are ignored.
    virtual void Begin(std::string_view name) = 0;
    virtual void End() = 0;
    virtual void BeginList(std::string_view name) = 0;
    virtual void EndList() = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Number(std::string_view name, std::int64_t value) = 0;
    virtual void Boolean(std::string_view name, bool value) = 0;
    // A coded value with its text (lookups, times).
    virtual void Code(std::string_view name, std::int64_t value, std::string_view text) = 0;
    virtual void Null(std::string_view name) = 0;
};

// "Name: value" lines, two blanks of indent a level; list items are "[n]".
class TextTreeWriter : public TreeWriter {
public:
    explicit TextTreeWriter(std::ostream& out) : out_(out) {}
    void Begin(std::string_view name) override;
    void End() override { levels_.pop_back(); }
    void BeginList(std::string_view name) override;
    void EndList() override { levels_.pop_back(); }
    void Text(std::string_view name, std::string_view value) override;
    void Number(std::string_view name, std::int64_t value) override;
    void Boolean(std::string_view name, bool value) override;
    void Code(std::string_view name, std::int64_t value, std::string_view text) override;
    void Null(std::string_view name) override;

private:
    struct Level {
        bool list;
        int items;
    };
    void Line(std::string_view name, std::string_view value);
    std::string Label(std::string_view name);

    std::ostream& out_;
    std::vector<Level> levels_;
};

// Objects become JSON objects (members in written order), lists arrays,
// codes {"Value": n, "Text": "..."}.
class JsonTreeWriter : public TreeWriter {
public:
    JsonTreeWriter();
    void Begin(std::string_view name) override { Open(name, nlohmann::ordered_json::object()); }
    void End() override { stack_.pop_back(); }
    void BeginList(std::string_view name) override { Open(name, nlohmann::ordered_json::array()); }
    void EndList() override { stack_.pop_back(); }
    void Text(std::string_view name, std::string_view value) override { Put(name, std::string(value)); }
    void Number(std::string_view name, std::int64_t value) override { Put(name, value); }
    void Boolean(std::string_view name, bool value) override { Put(name, value); }
    void Code(std::string_view name, std::int64_t value, std::string_view text) override;
    void Null(std::string_view name) override { Put(name, nullptr); }

    const nlohmann::ordered_json& Result() const { return root_; }

private:
    nlohmann::ordered_json& Put(std::string_view name, nlohmann::ordered_json value);
    void Open(std::string_view name, nlohmann::ordered_json value) { stack_.push_back(&Put(name, std::move(value))); }

    nlohmann::ordered_json root_;
    std::vector<nlohmann::ordered_json*> stack_;
};

}  // namespace tachodump
