#pragma once

namespace corvane::engine {

// Texts for people come in the command-line tools' English or in the
// station's German.
enum class Language { English, German };

}  // namespace corvane::engine
