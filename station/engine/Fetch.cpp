// Fetching the chosen TREPs into TREP files, each in a session of its own.
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "Engine.h"

namespace corvane::engine {
namespace {

// Seconds in a day. Dividing by it and multiplying back rounds a time down to its day's midnight:
// 100000 / 86400 * 86400 = 86400.
constexpr std::uint32_t kDay = 86400;

// Special data bits in fetch order, with their TREP numbers.
constexpr std::pair<std::uint32_t, int> kSpecialOrder[] = {
    {0x400, 11}, {0x1000, 13}, {0x2000, 14}, {0x4000, 15}, {0x800, 12},
    {0x8000, 16}, {0x10000, 17}, {0x20000, 18}, {0x40000, 19}};

}  // namespace

// The file of a TREP is "trep" plus its decimal number in the host's temp folder, for example
// trep22 for TREP 22.
std::filesystem::path Engine::TrepPath(int trep) const {
    return host_.TempFolder() / ("trep" + std::to_string(trep));
}

// Every failure sets the flag, but only the first failure's text is kept for WriteError.
void Engine::NoteWriteFailure(const std::filesystem::path& path, int error) {
    writeFailed_ = true;
    if (writeError_.empty()) writeError_ = "cannot write " + path.string() + ": " + std::strerror(error);
}

// An error stored from an earlier write wins over a failing fclose. Both the handle and the stored
// error are reset so the next TREP file starts clean. With no file open, it only returns and
// clears the stored error.
int Engine::CloseTrepFile() {
    int error = trepWriteError_;
    if (trepFile_ && std::fclose(trepFile_) != 0 && error == 0) error = errno;
    trepFile_ = nullptr;
    trepWriteError_ = 0;
    return error;
}

int Engine::loadTreps() {
    const DownloadChoice choice = host_.Choice();
    reqTpFlags_ = 0;
    trep2Val_ = 0;
    reqTpFlags_ = choice.flags;
    trep2Val_ = choice.days;
    SetPortName(choice.port);
    desiredBaud_ = ReduceBaud(choice.baud);
    // The baud rate is reduced first, so only a choice that reduces to something other than 9600
    // turns on the automatic rate change.
    const bool autoRate = desiredBaud_ != 9600;
    int result = applFetchData(autoRate, reqTpFlags_);
    log_.Log("%s(autoMode=%d) done error=%d\r\n", "loadTreps", autoRate ? 1 : 0, result);
    return result;
}

// The card is fetched first, after an init of its own, and the VU data after it. Every return path
// calls MakeDownloadFiles so that whatever was fetched gets filed.
int Engine::applFetchData(bool autoRate, std::uint32_t flags) {
    rawFiles_.clear();
    Report(Progress::Phase::Probing);
    log_.Log("\r\n%s(): Treps: x%08X Trep2Val=%d\r\n\r\n", "applFetchData", flags, trep2Val_);
    standardResult_ = cardResult_ = specialResult_ = -1;
    // This removes trep0–6, trep11–19, trep21–26 and trep31–36. A file left from an earlier run
    // would otherwise count as already fetched in VeyraGetTrap.
    for (int first : {0, 11, 21, 31})
        for (int n = first; n <= first + (first == 0 ? 6 : first == 11 ? 8 : 5); ++n) {
            std::error_code ignored;
            std::filesystem::remove(TrepPath(n), ignored);
        }

    bool cardProbed = false;
    if (flags & kDriverCard) {
        if (VeyraApplicationInit(false) != 0) {
            log_.Log("%s(line=%d): Error in VeyraApplicationInit(0)\r\n", "applFetchData", 54);
            MakeDownloadFiles();
            return -1;
        }
        cardProbed = true;
        Wait(1000);
        int result = VeyraApplication(kDriverCard);
        Wait(1000);
        if (result < 0) {
            log_.Log("%s(line=%d): Error in VeyraApplication(TP6BIT)\r\n", "applFetchData", 67);
            sink_.Deliver("Drivercard not found!");
        }
        if (result != 0) {
            MakeDownloadFiles();
            return result;
        }
    }

    int result = 0;
    // A stop is looked for only when VU data remains to fetch, and it ends the run with -1 without
    // fetching.
    if ((flags & ~static_cast<std::uint32_t>(kDriverCard)) && Stopping()) {
        result = -1;
    } else if (flags & ~static_cast<std::uint32_t>(kDriverCard)) {
        // The session the card run opened at the plain rate is reused, unless a rate change is
        // wanted.
        if (autoRate || !cardProbed) {
            if (VeyraApplicationInit(autoRate) != 0) {
                log_.Log("%s(line=%d): Error in VeyraApplicationInit(0)\r\n", "applFetchData", 86);
                // What came before (the driver card) is complete and is filed.
                MakeDownloadFiles();
                return -2;
            }
        }
        Wait(1000);
        result = VeyraApplication(flags & ~static_cast<std::uint32_t>(kDriverCard));
        if (result < 0) log_.Log("%s(line=%d): Error in VeyraApplication(other treps)\r\n", "applFetchData", 99);
    }
    MakeDownloadFiles();
    return result;
}

int Engine::VeyraApplication(std::uint32_t flags) {
    // This is the TREP offset of the generation: 0 for generation 1, otherwise ten times the
    // generation, so the overview is TREP 1, 21 or 31.
    const int g = vuGen_ == 1 ? 0 : vuGen_ * 10;
    parityOn_ = false;
    OpenPort(230400);
    port_.WriteByte(0x00);  // wakes the VU's interface before the sessions
    log_.Log("%s(): reqTpFlags=%08X\r\n", "VeyraApplication", flags);

    bool stop = false;
    if (flags & kVuData) {
        standardResult_ = 0;
        if (flags & kStandardData) {
            // The overview comes first and the activities last. Detailed speed is TREP 4 for
            // generation 1 and TREP 24 for every other generation, not g + 4.
            const std::tuple<std::uint32_t, int, int> steps[] = {
                {kOverview, g + 1, 701},
                {kDetailedSpeed, vuGen_ == 1 ? 4 : 24, 702},
                {kEventsFaults, g + 3, 703},
                {kTechnicalData, g + 5, 704},
                {kActivities, g + 2, 705}};
            for (auto [bit, trep, site] : steps) {
                if (!(flags & bit)) continue;
                if (Stopping()) {
                    // The block that was not fetched because of the stop is counted as failed.
                    standardResult_ |= static_cast<int>(bit);
                    stop = true;
                    break;
                }
                // If the refusal count grew, the failure was a refusal and the loop goes on. Any
                // other failure stops all later blocks, the card as well.
                const std::size_t refusedBefore = refusals_.size();
                if (VeyraGetTrap(trep, bit == kActivities ? trep2Val_ : 0) != 0) {
                    standardResult_ |= static_cast<int>(bit);
                    // A block the VU refused says nothing about the others;
                    // a line that failed does.
                    if (refusals_.size() == refusedBefore) {
                        stop = true;
                        break;
                    }
                }
                WaitLogged("VeyraApplication", site, 1000);
            }
        }
    }

    // Special data is fetched only together with the overview bit. A failure of the overview or of
    // the technical data returns at once, before any card fetch.
    if (!stop && (flags & kSpecialData) && (flags & kOverview)) {
        specialResult_ = 0;
        if (VeyraGetTrap(g + 1, 0) != 0) {
            specialResult_ = 1;
            return -1;
        }
        WaitLogged("VeyraApplication", 711, 1000);
        // The technical data TREP is fetched only to learn the VU's identification when it is
        // still unknown.
        if (!vuIdentified_) {
            if (VeyraGetTrap(g + 5, 0) != 0) {
                specialResult_ = 16;
                return -1;
            }
            ReadVuIdentification();
            WaitLogged("VeyraApplication", 712, 1000);
        }
        for (auto [bit, trep] : kSpecialOrder) {
            if (!(flags & bit)) continue;
            // Special blocks go on after a failure. Once a stop is requested, each remaining
            // requested block is marked failed without being fetched.
            if (Stopping() || VeyraGetTrap(trep, 0) != 0) specialResult_ |= static_cast<int>(bit);
            WaitLogged("VeyraApplication", 720 + trep, 1000);
        }
    }

    if (!stop && (flags & kDriverCard)) {
        cardResult_ = 0;
        if (Stopping() || VeyraGetTrap(6, 0) != 0) {
            cardResult_ = kDriverCard;
        } else {
            WaitLogged("VeyraApplication", 741, 1000);
            VeyraGetTrap(g + 1, 0);  // gives the card file the VU's time
        }
    }
    // Any failed bit in any of the three results makes the return -1.
    return standardResult_ > 0 || cardResult_ > 0 || specialResult_ > 0 ? -1 : 0;
}

// A TREP file that already exists counts as fetched, so the overview fetched for standard data is
// not fetched again for special data or the card. There are up to three attempts, each on a
// freshly truncated file.
int Engine::VeyraGetTrap(int trep, int days) {
    const auto path = TrepPath(trep);
    log_.Log("%s() fetch TREP%d (param=%d) into %s, VU_GEN=%d\r\n", "VeyraGetTrap", trep, days, path.c_str(), vuGen_);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        log_.Log("%s already exist\r\n", path.c_str());
        return 0;
    }
    int result = -1;
    std::optional<std::uint8_t> refusedWith;
    // If a stop comes before the first attempt, the result stays -1 and nothing is recorded.
    for (int attempt = 0; attempt < 3 && !Stopping(); ++attempt) {
        trepFile_ = std::fopen(path.c_str(), "wb");
        if (!trepFile_) {
            NoteWriteFailure(path, errno);
            log_.Log("%s(): error can't open %s\r\n", "VeyraGetTrap", path.c_str());
            log_.Log("%s(): error opening TREP%d file\r\n", "VeyraGetTrap", trep);
            return -1000;
        }
        result = veyraGetTrap(trep, days);
        const int writeError = CloseTrepFile();
        if (result == 0 && writeError == 0) return 0;
        // The failed file is removed so that a later call does not take it as fetched.
        std::filesystem::remove(path, ec);
        if (writeError != 0) {
            // A full disk does not get emptier by asking the VU again.
            NoteWriteFailure(path, writeError);
            log_.Log("%s(): error writing %s\r\n", "VeyraGetTrap", path.c_str());
            return -1000;
        }
        log_.Log("%s(): error=%d\r\n", "VeyraGetTrap", result);
        // A negative answer in any attempt is remembered, even when a later attempt fails
        // differently, and it is recorded as a refusal.
        if (result == kTrepNegative) refusedWith = lastNegative_;
        WaitLogged("VeyraGetTrap", 645, 1000);
    }
    log_.Log("%s(): error downloading TREP%d\r\n", "VeyraGetTrap", trep);
    // A block the VU said no to is named with its code; the caller goes on
    // with the other blocks.
    if (refusedWith) {
        refusals_.push_back({trep, *refusedWith});
        log_.Log("%s(): TREP%d refused with %02X\r\n", "VeyraGetTrap", trep, *refusedWith);
    }
    return result;
}

int Engine::ActivityRequest(int trep, int days) {
    std::uint32_t min = 0, max = 0, last = 0;
    GetMinMaxLast(min, max, last);
    const std::uint32_t minDay = min / kDay * kDay, maxDay = max / kDay * kDay, lastDay = last / kDay * kDay;
    log_.Log("ldays=%d ", days);
    log_.Log("min=%d ", static_cast<int>(minDay));
    log_.Log("max=%d ", static_cast<int>(maxDay));
    log_.Log("last=%d ", static_cast<int>(lastDay));
    // Without a first or latest activity day, there is no range to request.
    if (minDay == 0) return -31;
    if (maxDay == 0) return -32;

    // For -2 (since the last download), the range starts at the last download's day, or at the
    // latest day when none is known. Otherwise it starts at the earliest day.
    const std::uint32_t start = days == -2 ? (lastDay ? lastDay : maxDay) : minDay;
    const std::uint32_t lo = std::min(start, maxDay), hi = std::max(start, maxDay);
    // The count of days includes both ends: a low day and a high day two days later give 3.
    const int tage = static_cast<int>((hi - lo) / kDay) + 1;
    int d = days;
    // Tracing the numbers: with tage 10 and days 3, first becomes 7 and then 6, so k runs from 6
    // to 10. With -1, first is 0. With 0, first is 9, so k runs 9 to 10.
    if (d > tage || d < 0) d = tage;
    int first = tage - d;
    if (first > 0) --first;
    log_.Log("ldays=%d ", first);
    log_.Log("tage=%d\r\n", tage);

    // Each day's answer sits in the TREP file between 76 and the TREP byte before it and 76 FF 76
    // FF after it. Both are written even when the request fails.
    const std::uint8_t head[2] = {0x76, TrepByte(trep)};
    const std::uint8_t tail[4] = {0x76, 0xFF, 0x76, 0xFF};
    for (int k = first; k <= tage; ++k) {
        const std::uint32_t date = lo + static_cast<std::uint32_t>(k) * kDay;
        progress_.day = date;
        WriteToTrep(head, 2);
        // The request is 80 EE F0 06 36, the TREP byte, then the day's time as four big-endian
        // bytes, and WithChecksum appends the checksum.
        Frame request = WithChecksum({0x80, 0xEE, 0xF0, 0x06, 0x36, TrepByte(trep), static_cast<std::uint8_t>(date >> 24),
                                      static_cast<std::uint8_t>(date >> 16), static_cast<std::uint8_t>(date >> 8),
                                      static_cast<std::uint8_t>(date)});
        int result = GetTrep(request.data(), request.size(), trep);
        WriteToTrep(tail, 4);
        // A day without data is skipped. Any other error ends the whole activity fetch.
        if (result != 0 && result != kTrepNoData) return result;
    }
    return 0;
}

}  // namespace corvane::engine
