#pragma once
// Writes an object tree as indented text or as JSON, straight to the output
// as the tree is walked. The dump code of every file kind describes its
// objects through this interface only.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tachodump {

// Output collected in one string and handed to a stdio stream in large
// pieces; without a stream it keeps everything until Take. Writers reserve
// the bytes of a whole member at once and fill them in place.
class BufferedOutput {
public:
    explicit BufferedOutput(std::FILE* file = nullptr) : file_(file) {}
    // Streamless output into the memory of an earlier document.
    explicit BufferedOutput(std::string&& reused) : file_(nullptr), buffer_(std::move(reused)) {}
    ~BufferedOutput() { Flush(); }
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    void Put(std::string_view text) {
        if (!text.empty()) std::memcpy(Extend(text.size()), text.data(), text.size());
    }
    void Put(char c) { *Extend(1) = c; }
    // The place of the next n bytes of output, for the caller to fill.
    char* Extend(std::size_t n) {
        char* at = Reserve(n);
        used_ += n;
        return at;
    }
    // Room for up to n more bytes; Commit then says where the output ends.
    char* Reserve(std::size_t n) {
        if (buffer_.size() - used_ < n) Grow(n);
        return buffer_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    // Writes what is buffered; false once any write to the stream failed.
    bool Flush();
    // What was collected (streamless output only), leaving it empty.
    std::string Take() {
        buffer_.resize(used_);
        used_ = 0;
        return std::move(buffer_);
    }

private:
    // Makes room for n more bytes: a stream gets what is buffered first.
    void Grow(std::size_t n);

    static constexpr std::size_t kChunk = 1 << 16;
    std::FILE* file_;
    std::string buffer_;  // used_ bytes of output, then room
    std::size_t used_ = 0;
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
// written order), lists arrays, codes {"Value": n, "Text": "..."} (lean: the
// number alone). Pretty output has two blanks of indent a level, compact
// output is one line; either ends with a newline. Text that is not UTF-8
// gets U+FFFD in place of the broken bytes.
class JsonTreeWriter : public TreeWriter {
public:
    enum class Form { Pretty, Compact, Lean };
    JsonTreeWriter(BufferedOutput& out, Form form);
    JsonTreeWriter(BufferedOutput& out, bool pretty) : JsonTreeWriter(out, pretty ? Form::Pretty : Form::Compact) {}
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
    // Writes a line break and the indent of the present level (pretty
    // output only) at `at`, which has room for it and 32 bytes more.
    char* Indent(char* at);
    std::size_t IndentSize() const { return pretty_ ? 1 + 2 * levels_.size() : 0; }
    void String(std::string_view text);
    // Escapes what plain ASCII runs leave behind, from text[from] on.
    void Escaped(std::string_view text, std::size_t from);

    BufferedOutput& out_;
    bool pretty_;
    bool lean_;
    std::vector<Level> levels_;
    // A line break and the blanks of the deepest level so far (and 32 more):
    // every indent is a prefix of it.
    std::string indent_;
};

// Text or JSON (pretty, compact or lean), as chosen on the command line.
struct OutputFormat {
    bool json = false;
    bool pretty = true;
    bool lean = false;
    std::unique_ptr<TreeWriter> Writer(BufferedOutput& out) const;
};

}  // namespace tachodump
