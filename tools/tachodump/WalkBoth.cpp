#include "WalkBoth.h"

#include <ostream>
#include <streambuf>

namespace tachodump {
namespace {

// Swallows what the text writer writes.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void WalkBoth(const std::function<void(DumpContext&)>& walk, const Summary& summary) {
    NullBuffer buffer;
    std::ostream sink(&buffer);
    TextTreeWriter text(sink);
    DumpContext textContext{text, "DE"};
    walk(textContext);
    PrintSummary(sink, summary);

    JsonTreeWriter json;
    DumpContext jsonContext{json, "EN"};
    walk(jsonContext);
    nlohmann::ordered_json document = json.Result();
    AddSummary(document, summary);
    sink << document.dump(2);
}

}  // namespace tachodump
