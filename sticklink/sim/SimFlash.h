#pragma once
// The simulated stick's flash file system: numbered slots holding files,
// optionally kept as one regular file per flash file in a folder. A deleted
// file leaves an empty slot; format empties all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sticklink::sim {

// Status values the simulated stick reports in its acknowledgements.
enum StickStatus : std::uint32_t {
    kStatusOk = 0,
    kStatusUnknownRequest = 1,
    kStatusNotFound = 2,
    kStatusNoOpenFile = 3,
    kStatusStorageError = 4,
    kStatusBadName = 5,
};

inline constexpr std::size_t kMaxFlashName = 100;

class SimFlash {
public:
    using Bytes = std::vector<std::uint8_t>;

    // folder empty: the flash lives in memory only.
    explicit SimFlash(std::string folder) : folder_(std::move(folder)) {}
    // Creates the folder when missing and loads the files in it (sorted by name).
    bool Load(std::string& error);

    // Names the stick accepts: 1 to 100 printable characters without '"' and '\'.
    static bool ValidName(std::string_view name);

    const Bytes* Find(std::string_view name) const;
    StickStatus Store(std::string_view name, Bytes data);
    StickStatus Remove(std::string_view name);
    StickStatus Format();

    // The directory entry of slot index: size and quoted name, "" for an
    // empty slot, "###" past the last slot.
    std::string EntryText(std::size_t index) const;

private:
    struct File {
        std::string name;
        Bytes data;
    };
    std::string pathOf(std::string_view name) const;

    std::string folder_;
    std::vector<std::optional<File>> slots_;
};

}  // namespace sticklink::sim
