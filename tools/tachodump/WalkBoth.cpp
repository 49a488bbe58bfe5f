/*
 * Runs the walk twice into a throwaway memory buffer, first as text with "DE" and then as JSON
 * with "EN", each followed by the summary.
 */
#include "WalkBoth.h"

namespace tachodump {

void WalkBoth(const std::function<void(DumpContext&)>& walk, const Summary& summary) {
    for (const bool json : {false, true}) {
        BufferedOutput sink;
        const auto out = OutputFormat{json, true}.Writer(sink);
        DumpContext c{*out, json ? "EN" : "DE"};
        walk(c);
        PutSummary(*out, json, summary);
        out->Finish();
    }
}

}  // namespace tachodump
