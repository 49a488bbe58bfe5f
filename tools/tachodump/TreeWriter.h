#pragma once
// Writes an object tree as indented text or as JSON, straight to the output
// as the tree is walked. The dump code of every file kind describes its
// objects through this interface only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tachodump {

// Output collected in one string and handed to a stdio stream in large
// pieces; without a stream it keeps everything until Take.
class BufferedOutput {
public:
    explicit BufferedOutput(std::FILE* file = nullptr) : file_(file) {}
    ~BufferedOutput() { Flush(); }
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    void Put(std::string_view text) {
        buffer_.append(text);
        if (file_ && buffer_.size() >= kChunk) Flush();
    }
    void Put(char c) { buffer_.push_back(c); }
    // Writes what is buffered; false once any write to the stream failed.
    bool Flush();
    // What was collected (streamless output only), leaving it empty.
    std::string Take() { return std::move(buffer_); }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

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
    // A geo coordinate: "51.7117° N (51427)"; JSON {"Value": 51427, "Degrees": 51.71167}.
    virtual void Coordinate(std::string_view name, std::int64_t value, std::string_view, std::string_view text) {
        Text(name, std::string(text) + " (" + std::to_string(value) + ")");
    }
    // Ends the document.
    virtual void Finish() {}
};

// "Name: value" lines, two blanks of indent a level; list items are "[n]".
class TextTreeWriter : public TreeWriter {
public:
    explicit TextTreeWriter(BufferedOutput& out) : out_(out) {}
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

    BufferedOutput& out_;
    std::vector<Level> levels_;
};

// The document is one JSON object: objects become JSON objects (members in
// written order), lists arrays, codes {"Value": n, "Text": "..."}. Pretty
// output has two blanks of indent a level, compact output is one line;
// either ends with a newline. Text that is not UTF-8 gets U+FFFD in place
// of the broken bytes.
class JsonTreeWriter : public TreeWriter {
public:
    JsonTreeWriter(BufferedOutput& out, bool pretty);
    void Begin(std::string_view name) override { Open(name, '{'); }
    void End() override { Close('}'); }
    void BeginList(std::string_view name) override { Open(name, '['); }
    void EndList() override { Close(']'); }
    void Text(std::string_view name, std::string_view value) override;
    void Number(std::string_view name, std::int64_t value) override;
    void Boolean(std::string_view name, bool value) override;
    void Code(std::string_view name, std::int64_t value, std::string_view text) override;
    void Null(std::string_view name) override;
    void Coordinate(std::string_view name, std::int64_t value, std::string_view degrees, std::string_view) override {
        Begin(name);
        Number("Value", value);
        Key("Degrees");
        out_.Put(degrees);
        End();
    }
    void Finish() override;

private:
    struct Level {
        bool list;
        bool empty = true;
    };
    // Starts a member or item: separator, line break and indent, and the name.
    void Key(std::string_view name);
    void Open(std::string_view name, char bracket);
    void Close(char bracket);
    void Indent();
    void String(std::string_view text);

    BufferedOutput& out_;
    bool pretty_;
    std::vector<Level> levels_;
};

// Text or JSON (pretty or compact), as chosen on the command line.
struct OutputFormat {
    bool json = false;
    bool pretty = true;
    std::unique_ptr<TreeWriter> Writer(BufferedOutput& out) const;
};

}  // namespace tachodump
