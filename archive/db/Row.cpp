/*
 * Converts a stored column back to a value. Int parses the whole text as a decimal int64, maps
 * NULL to 0 and throws with the first 40 characters on anything else. Blob copies the stored
 * bytes, with NULL giving no bytes.
 */
#include "db/Database.h"

#include <charconv>

namespace corvane::archive {

std::int64_t Row::Int(std::size_t i) const {
    const auto& text = columns_.at(i);
    if (!text) return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Checking end rejects trailing text such as "12abc"; leading spaces and out-of-range values
    // also fail.
    if (error != std::errc() || end != text->data() + text->size())
        throw DatabaseError("the archive holds a malformed number: " + text->substr(0, 40));
    return value;
}

Bytes Row::Blob(std::size_t i) const {
    const auto& bytes = columns_.at(i);
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes();
}

}  // namespace corvane::archive
