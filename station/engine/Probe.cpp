// Probing the VU: its generation, the fastest baud rate it accepts, and the
// facts the file names need, read from TREP files already fetched.
#include <cerrno>
#include <cstring>

#include "Engine.h"
#include "TrepFileReader.h"

namespace corvane::engine {
namespace {

// Record type bytes, asked for in this order while the overview arrays are walked.
constexpr std::uint8_t kTypeMemberStateCertificate = 4;
constexpr std::uint8_t kTypeVuCertificate = 15;
constexpr std::uint8_t kTypeVin = 10;
constexpr std::uint8_t kTypeRegistrationNumber = 11;
constexpr std::uint8_t kTypeRegistrationIdentification = 36;
constexpr std::uint8_t kTypeCurrentDateTime = 3;
constexpr std::uint8_t kTypeDownloadablePeriod = 19;
constexpr std::uint8_t kTypeCardSlotsStatus = 2;
constexpr std::uint8_t kTypeDownloadActivity = 20;
// At most 1 MiB of an overview file is read.
constexpr std::size_t kOverviewLimit = 1 << 20;
// Negative response codes by which a VU may say it does not know a request
// (request out of range, 31h, already counts as "no data").
bool NotKnown(std::uint8_t code) { return code == 0x10 || code == 0x11 || code == 0x12; }

// Maps a rate identifier to its rate. For example, 3 gives 38400; BaudrateTest asks only for 1 to
// 5.
int RateOf(int identifier) {
    static const int kRates[] = {9600, 9600, 19200, 38400, 57600, 115200};
    return kRates[identifier];
}

}  // namespace

// With autoRate, the fastest accepted rate is capped at the desired one; for example, 115200 found
// and 57600 desired gives 57600. Without it, the VuTest call plus padding after the 2 s wait lasts
// at least 2 s. downloadBaud_ becomes 9600 even when the test fails, but it is shown only on
// success.
int Engine::VeyraApplicationInit(bool autoRate) {
    if (autoRate) {
        int result = VeyraCheckAndSetBaudrate();
        if (result != 0) return result;
        if (downloadBaud_ > desiredBaud_) {
            downloadBaud_ = desiredBaud_;
            log_.Log("%s(): use desired baudrate=%d\r\n", "VeyraApplicationInit", downloadBaud_);
        }
        host_.ShowBaudRate(downloadBaud_);
        return 0;
    }
    Wait(2000);
    const std::uint64_t start = clock_.TickCount();
    int result = VuTest();
    const std::uint64_t elapsed = clock_.TickCount() - start;
    if (elapsed < 2000) Wait(static_cast<std::uint32_t>(2000 - elapsed));
    downloadBaud_ = 9600;
    log_.Log("%s(): use fix baudrate=%d\r\n", "VeyraApplicationInit", 9600);
    if (result != 0) return result;
    host_.ShowBaudRate(downloadBaud_);
    return 0;
}

// The port opens at 9600 with even parity, and the search runs only if the download session
// starts. A failed start waits 2 s and returns -1.
int Engine::VeyraCheckAndSetBaudrate() {
    parityOn_ = true;
    OpenPort(9600);
    if (InitDownload() != 0) {
        Wait(2000);
        log_.Log("%s(): failed - stop!\r\n", "VeyraCheckAndSetBaudrate");
        return -1;
    }
    downloadBaud_ = BaudrateTest();
    log_.Log("%s(): found baudrate=%d\r\n", "VeyraCheckAndSetBaudrate", downloadBaud_);
    return 0;
}

// Generation 1 asks for TREP 5, generation 2 for 25 and generation 3 for 35. The body is framed in
// the file by 76 and the TREP byte, then 76 FF 76 FF. A write error turns success into -1000, and
// every failure removes the file.
int Engine::ProbeGeneration(int gen, const std::filesystem::path& file) {
    static const char* kSetGen[] = {"", "set GEN1\r\n", "set GEN2\r\n", "set GEN3\r\n"};
    log_.Log("%s", kSetGen[gen]);
    vuGen_ = gen;
    const int trep = gen == 1 ? 5 : gen * 10 + 5;
    std::filesystem::create_directories(file.parent_path());
    trepFile_ = std::fopen(file.c_str(), "wb");
    trepWriteError_ = trepFile_ ? 0 : errno;
    const std::uint8_t head[2] = {0x76, TrepByte(trep)};
    const std::uint8_t tail[4] = {0x76, 0xFF, 0x76, 0xFF};
    WriteToTrep(head, 2);
    Frame request = WithChecksum({0x80, 0xEE, 0xF0, 0x02, 0x36, TrepByte(trep)});
    int result = GetTrep(request.data(), request.size(), trep);
    WriteToTrep(tail, 4);
    const int writeError = CloseTrepFile();
    if (result == 0 && writeError != 0) {
        NoteWriteFailure(file, writeError);
        log_.Log("%s(): error writing %s\r\n", "ProbeGeneration", file.c_str());
        result = -1000;
    }
    std::error_code ec;
    if (result != 0) std::filesystem::remove(file, ec);
    // A VU that knows the TREP but will not give it now (conditions not
    // correct, ...) is of this generation all the same: the block is asked
    // for again, and named as refused, when the data are fetched.
    if (result == kTrepNegative && !NotKnown(lastNegative_)) {
        log_.Log("TREP%d refused with %02X: GEN%d\r\n", trep, lastNegative_, gen);
        result = 0;
    }
    return result;
}

// Tries GEN1, then GEN2, then GEN3 at 9600, closing the session after each probe and reopening it
// before the next one. It returns 0 on success, -1 when the first start fails, -2 or -3 when
// restarting after GEN1 or GEN2 fails, and -4 when no generation answers.
int Engine::VuTest() {
    // The probe files of the fixed-rate test are kept apart from the TREP
    // files of the fetch, so that the fetch downloads the technical data anew.
    const auto folder = host_.TempFolder() / "probe";
    auto probe = [&](int gen) { return ProbeGeneration(gen, folder / ("trep" + std::to_string(gen == 1 ? 5 : gen * 10 + 5))); };

    parityOn_ = true;
    OpenPort(9600);
    if (InitDownload() != 0) return -1;
    static const int kSuccessSites[] = {0, 1829, 1819, 1809};
    static const int kFailureSites[] = {0, 1736, 1769, 1802};
    for (int gen = 1; gen <= 3; ++gen) {
        if (probe(gen) == 0) {
            CloseDownload();
            WaitLogged("VuTest", kSuccessSites[gen], 1000);
            return 0;
        }
        CloseDownload();
        WaitLogged("VuTest", kFailureSites[gen], 1000);
        if (gen < 3 && InitDownload() != 0) return -(gen + 1);
    }
    log_.Log("nothing suitable found\r\n");
    return -4;
}

// Probes from generation 3 down, with each failure restarting the session at 9600 with parity. If
// every probe fails, the rate stays at 9600. During the search, rate identifiers 5 down to 1 are
// tried, restarting the session after each refusal. The first accepted one switches the port after
// two 2 s pauses. If none is accepted, the port stays at 9600.
int Engine::BaudrateTest() {
    auto probe = [&](int gen) { return ProbeGeneration(gen, TrepPath(gen == 1 ? 5 : gen * 10 + 5)); };
    auto identify = [&] {
        ReadVuIdentification();
        log_.Log("VuSerialNumber[7]=0x%02X - VuName = <%s>\r\n", vuSerial_[7],
                 std::string(reinterpret_cast<const char*>(vuName_.data()) + 1,
                             strnlen(reinterpret_cast<const char*>(vuName_.data()) + 1, 35))
                     .c_str());
    };
    // Serial byte 7 values for which generations 1 and 2 are searched too.
    auto searchable = [&] { return vuSerial_[7] == 0x32 || vuSerial_[7] == 0xA1 || vuSerial_[7] == 0xA4; };

    // Generations 3, 2, 1; a failed probe closes and reopens the session.
    // Generation 3 is always searched; the others only for some makers.
    bool search = false;
    static const int kRetrySites[] = {0, 0, 1115, 1065};
    for (int gen = 3; gen >= 1; --gen) {
        if (probe(gen) == 0) {
            identify();
            search = gen == 3 || searchable();
            break;
        }
        if (gen == 1) break;
        CloseDownload();
        WaitLogged("BaudrateTest", kRetrySites[gen], 1000);
        parityOn_ = true;
        OpenPort(9600);
        InitDownload();
    }

    int rate = 9600;
    if (search) {
        CloseDownload();
        WaitLogged("BaudrateTest", 1172, 1000);
        InitDownload();
        for (int id = 5; id >= 1; --id) {
            if (ChangeBaudRate(id) == 0) {
                TransitionBaudRate();
                Wait(2000);
                Wait(2000);
                rate = RateOf(id);
                OpenPort(rate);
                break;
            }
            InitDownload();
        }
    }
    CloseDownload();
    WaitLogged("BaudrateTest", 1263, 1000);
    return rate;
}

// Reads the first 130 bytes of the technical-data file; generations 2 and 3 lie 5 bytes further
// on. For example, for generation 2 the serial is bytes 95 to 102 and the name is bytes 7 to 42. A
// missing or short file leaves both zeroed, with vuIdentified_ already set. Serial byte 0xA1 takes
// a fixed four-byte name.
void Engine::ReadVuIdentification() {
    vuName_.fill(0);
    vuSerial_.fill(0);
    vuIdentified_ = true;
    const int trep = vuGen_ == 1 ? 5 : vuGen_ * 10 + 5;
    auto data = ReadFileStart(TrepPath(trep), 130);
    if (!data || data->size() < 130) return;
    const std::size_t shift = vuGen_ == 1 ? 0 : 5;
    std::memcpy(vuSerial_.data(), data->data() + 90 + shift, 8);
    if (vuSerial_[7] == 0xA1)
        std::memcpy(vuName_.data(), " VDO", 4);
    else
        std::memcpy(vuName_.data(), data->data() + 2 + shift, 36);
}

// Generation 1 reads the time at offset 422 of TREP 1. Generations 2 and 3 walk the overview
// arrays in order and take the first four bytes of the last one. Any missing part gives 0.
std::uint32_t Engine::GetCurrentDateTime() {
    if (vuGen_ == 1) {
        auto data = ReadFileStart(TrepPath(1), 426);
        return data && data->size() >= 426 ? TimeRealAt(*data, 422) : 0;
    }
    auto data = ReadFileStart(TrepPath(vuGen_ * 10 + 1), kOverviewLimit);
    if (!data) return 0;
    RecordArrayReader arrays(*data, 2, &log_);
    // Generation 2 uses type 11 and generation 3 uses type 36.
    const std::uint8_t registration = vuGen_ == 2 ? kTypeRegistrationNumber : kTypeRegistrationIdentification;
    const std::pair<std::uint8_t, const char*> passes[] = {
        {kTypeMemberStateCertificate, "MemberStateCertificate"},
        {kTypeVuCertificate, "VuCertificate"},
        {kTypeVin, "VehicleIdentificationNumber"},
        {registration, "VehicleRegistrationNumber"},
        {kTypeCurrentDateTime, "dateTime"}};
    std::optional<std::vector<std::uint8_t>> records;
    for (auto [type, what] : passes) {
        if (!(records = arrays.Next(type))) {
            log_.Log("%s(): error reading %s\r\n", "GetCurrentDateTime", what);
            return 0;
        }
    }
    return TimeRealAt(*records, 0);
}

// On any failure the outputs are left untouched, so callers must preset them. Generation 1 reads
// offsets 426, 430 and 435. Generations 2 and 3 skip five arrays, read the period's bytes 0 and 4,
// skip card slots and read the activity's first four bytes.
void Engine::GetMinMaxLast(std::uint32_t& min, std::uint32_t& max, std::uint32_t& last) {
    std::uint32_t lo, hi, dl;
    if (vuGen_ == 1) {
        auto data = ReadFileStart(TrepPath(1), 439);
        if (!data || data->size() < 439) return;
        lo = TimeRealAt(*data, 426);
        hi = TimeRealAt(*data, 430);
        dl = TimeRealAt(*data, 435);
    } else if (vuGen_ == 2 || vuGen_ == 3) {
        auto data = ReadFileStart(TrepPath(vuGen_ * 10 + 1), kOverviewLimit);
        if (!data) return;
        RecordArrayReader arrays(*data, 2, &log_);
        const std::uint8_t registration = vuGen_ == 2 ? kTypeRegistrationNumber : kTypeRegistrationIdentification;
        for (auto type : {kTypeMemberStateCertificate, kTypeVuCertificate, kTypeVin, registration, kTypeCurrentDateTime})
            if (!arrays.Next(type)) return;
        auto period = arrays.Next(kTypeDownloadablePeriod);
        if (!period || !arrays.Next(kTypeCardSlotsStatus)) return;
        auto activity = arrays.Next(kTypeDownloadActivity);
        if (!activity || period->size() < 8 || activity->size() < 4) return;
        lo = TimeRealAt(*period, 0);
        hi = TimeRealAt(*period, 4);
        dl = TimeRealAt(*activity, 0);
    } else {
        log_.Log("%s(): found no known VU generation\r\n", "GetMinMaxLast");
        return;
    }
    min = lo;
    max = hi;
    last = dl;
    log_.Log("%s(ok): min=%d,max=%d,last=%d\r\n", "GetMinMaxLast", static_cast<int>(min), static_cast<int>(max),
             static_cast<int>(last));
}

// The registration is preferred and the VIN is the fallback, cut to 17 characters; a missing file
// or missing facts give an empty string.
std::string Engine::GetVehicleNbr() {
    auto data = ReadFileStart(TrepPath(vuGen_ == 1 ? 1 : vuGen_ * 10 + 1), kOverviewLimit);
    if (!data) return {};
    auto facts = ReadVehicleFacts(vuGen_, *data, &log_, "GetVehicleNbr");
    if (!facts) return {};
    std::string result = facts->registration.empty() ? facts->vin : facts->registration;
    if (result.size() > 17) result.resize(17);
    return result;
}

}  // namespace corvane::engine
