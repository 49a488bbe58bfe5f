/*
 * Keeps the simulated stick's flash files in slots, mirrored to a folder on disk when one is set.
 * Load reads existing files back from that folder in name order and decodes their escaped file
 * names. Store and Remove change the disk first and touch the slots only when that succeeded;
 * Format goes through Remove. A removed file leaves an empty slot that the next new file reuses,
 * so the slot index EntryText answers for keeps pointing at the same file for the others.
 */
#include "sim/SimFlash.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sticklink::sim {
namespace fs = std::filesystem;
namespace {

bool plainChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Flash names become file names that stay inside the folder: anything but
// letters, digits, '_', '-' and a non-leading '.' is written as %XX.
std::string encodeName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (plainChar(c) && !(i == 0 && c == '.')) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            // "%%%02X" writes a percent sign and two upper-case hex digits. A space becomes "%20",
            // a '/' "%2F", and a leading '.' "%2E", so no name can become "." or "..".
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::optional<std::string> decodeName(std::string_view file) {
    std::string out;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != '%') {
            out += file[i];
            continue;
        }
        unsigned char value = 0;
        // A '%' needs two more characters: "%4" at the end is rejected instead of read past the
        // text.
        if (i + 2 >= file.size()) return std::nullopt;
        // Lower-case digits decode too, so "%2e" also gives '.'.
        const auto [end, ec] = std::from_chars(file.data() + i + 1, file.data() + i + 3, value, 16);
        if (ec != std::errc() || end != file.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

}  // namespace

bool SimFlash::Load(std::string& error) {
    if (folder_.empty()) return true;
    std::error_code ec;
    // A missing folder is created, so a new path starts as an empty flash.
    fs::create_directories(folder_, ec);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    if (ec) {
        error = "cannot use the flash folder " + folder_ + ": " + ec.message();
        return false;
    }
    // Sorting the paths fixes the slot order, so directory listings come out the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const auto name = decodeName(path.filename().string());
        // Files whose names do not decode or are not valid flash names stay on disk but get no
        // slot.
        if (!name || !ValidName(*name)) continue;
        std::ifstream in(path, std::ios::binary);
        slots_.push_back(File{*name, Bytes(std::istreambuf_iterator<char>(in), {})});
    }
    return true;
}

bool SimFlash::ValidName(std::string_view name) {
    // Control characters, '"', '\\' and DEL are refused; other bytes, '/' included, are allowed
    // because encodeName escapes them.
    if (name.empty() || name.size() > kMaxFlashName) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == 0x7F;
    });
}

std::string SimFlash::pathOf(std::string_view name) const { return folder_ + "/" + encodeName(name); }

const SimFlash::Bytes* SimFlash::Find(std::string_view name) const {
    for (const auto& slot : slots_)
        if (slot && slot->name == name) return &slot->data;
    return nullptr;
}

StickStatus SimFlash::Store(std::string_view name, Bytes data) {
    if (!folder_.empty()) {
        // Written beside and renamed over, so a broken write never leaves half a file.
        const std::string target = pathOf(name);
        // One fixed temporary name serves every store.
        const std::string temporary = folder_ + "/.writing";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            // A failed open or write shows up here, and the function returns before any slot
            // changes, so memory and disk still agree.
            if (!out.flush()) return kStatusStorageError;
        }
        std::error_code ec;
        fs::rename(temporary, target, ec);
        // rename replaces an existing target, so storing a name that exists overwrites it on disk
        // as well.
        if (ec) return kStatusStorageError;
    }
    for (auto& slot : slots_)
        if (slot && slot->name == name) {
            slot->data = std::move(data);
            return kStatusOk;
        }
    // A new name takes the first slot freed by Remove, or is appended when none is free.
    const auto free = std::find(slots_.begin(), slots_.end(), std::nullopt);
    File file{std::string(name), std::move(data)};
    if (free != slots_.end())
        *free = std::move(file);
    else
        slots_.push_back(std::move(file));
    return kStatusOk;
}

StickStatus SimFlash::Remove(std::string_view name) {
    for (auto& slot : slots_)
        if (slot && slot->name == name) {
            std::error_code ec;
            // fs::remove returns false without an error when the file is already gone; only a set
            // ec fails, so a missing disk file still frees the slot.
            if (!folder_.empty() && !fs::remove(pathOf(name), ec) && ec) return kStatusStorageError;
            slot.reset();
            return kStatusOk;
        }
    return kStatusNotFound;
}

StickStatus SimFlash::Format() {
    // Stops at the first file that cannot be removed and leaves the later slots; only a complete
    // pass clears the slot list.
    for (auto& slot : slots_)
        if (slot && Remove(slot->name) != kStatusOk) return kStatusStorageError;
    slots_.clear();
    return kStatusOk;
}

std::string SimFlash::EntryText(std::size_t index) const {
    // An index past the last slot gives "###" and an empty slot gives "", so callers can tell the
    // end from a gap.
    if (index >= slots_.size()) return "###";
    const auto& slot = slots_[index];
    if (!slot) return "";
    char size[24];
    // The size is right-aligned in eight characters plus a space, then the quoted name: 1234 bytes
    // named a.txt give "    1234 "a.txt"".
    std::snprintf(size, sizeof size, "%8zu ", slot->data.size());
    return size + ("\"" + slot->name + "\"");
}

}  // namespace sticklink::sim
