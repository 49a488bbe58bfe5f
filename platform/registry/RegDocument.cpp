/*
 * Case-insensitive helpers and the lookups of RegKey and RegDocument, each a linear scan over
 * vectors in file order. Key paths are compared after TrimKeyPath, and a key counts as present
 * when any stored key lies below it, so parents need no entries of their own.
 */
#include "platform/registry/RegDocument.h"

#include <algorithm>
#include <utility>

namespace corvane::platform {

namespace {

// Only A to Z change; bytes of UTF-8 sequences pass unchanged, so non-ASCII letters stay
// case-sensitive.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The rest of `path` behind `parent` and its separator, or npos when `path`
// is not below `parent`.
std::size_t BelowStart(std::string_view path, std::string_view parent) {
    // Example: path HKCU\A\B below parent HKCU\A passes all three tests and gives 7, the start of
    // B; HKCU\AB fails the separator test and HKCU\A itself fails the length test.
    if (path.size() <= parent.size() + 1 || path[parent.size()] != '\\' ||
        !EqualsNoCase(path.substr(0, parent.size()), parent)) {
        return std::string_view::npos;
    }
    return parent.size() + 1;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

std::string_view TrimKeyPath(std::string_view path) {
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return path;
}

const RegEntry* RegKey::Find(std::string_view name) const {
    auto it = std::find_if(values.begin(), values.end(), [&](const RegEntry& e) { return EqualsNoCase(e.name, name); });
    return it == values.end() ? nullptr : &*it;
}

void RegKey::Set(std::string_view name, const RegValue& value) {
    for (auto& e : values) {
        if (EqualsNoCase(e.name, name)) {
            e.value = value;
            return;
        }
    }
    values.push_back(RegEntry{std::string(name), value});
}

bool RegKey::Remove(std::string_view name) {
    auto it = std::find_if(values.begin(), values.end(), [&](const RegEntry& e) { return EqualsNoCase(e.name, name); });
    if (it == values.end()) {
        return false;
    }
    values.erase(it);
    return true;
}

const RegKey* RegDocument::Find(std::string_view path) const {
    path = TrimKeyPath(path);
    auto it = std::find_if(keys.begin(), keys.end(), [&](const RegKey& k) { return EqualsNoCase(k.path, path); });
    return it == keys.end() ? nullptr : &*it;
}

RegKey* RegDocument::Find(std::string_view path) {
    // Shares the const search; the result points into this document, which is not const here, so
    // casting the constness off is allowed.
    return const_cast<RegKey*>(std::as_const(*this).Find(path));
}

RegKey& RegDocument::Obtain(std::string_view path) {
    if (RegKey* key = Find(path)) {
        return *key;
    }
    // The path is stored trimmed; push_back may reallocate keys, so pointers and references from
    // earlier Find or Obtain calls must not be kept across it.
    keys.push_back(RegKey{std::string(TrimKeyPath(path)), {}});
    return keys.back();
}

bool RegDocument::Exists(std::string_view path) const {
    path = TrimKeyPath(path);
    return std::any_of(keys.begin(), keys.end(), [&](const RegKey& k) {
        // A parent with no entry of its own still exists: HKCU\A is true when only HKCU\A\B is
        // stored.
        return EqualsNoCase(k.path, path) || BelowStart(k.path, path) != std::string_view::npos;
    });
}

std::vector<std::string> RegDocument::SubKeys(std::string_view path) const {
    path = TrimKeyPath(path);
    std::vector<std::string> names;
    for (const auto& k : keys) {
        std::size_t start = BelowStart(k.path, path);
        if (start == std::string_view::npos) {
            continue;
        }
        std::string_view rest = std::string_view(k.path).substr(start);
        // Only the first component behind the parent is kept; with keys A\B\C then A\b under A,
        // the result is just B, spelled as first met.
        std::string_view child = rest.substr(0, rest.find('\\'));
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, child); })) {
            names.emplace_back(child);
        }
    }
    return names;
}

}  // namespace corvane::platform
