#pragma once
// The VU download engine: one object holds the state of a run and reaches
// the serial line, the clock, the log and the folders through interfaces.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "log/EngineLog.h"
#include "platform/clock/Clock.h"
#include "port/SerialPort.h"

namespace corvane::engine {

// Bits of the request-flag word.
enum ReqFlag : std::uint32_t {
    kOverview = 0x1,
    kActivities = 0x2,
    kEventsFaults = 0x4,
    kDetailedSpeed = 0x8,
    kTechnicalData = 0x10,
    kDriverCard = 0x20,
    kStandardData = 0x1E,
    kSpecialData = 0x7FC00,
    kVuData = 0x7FC1F,
};

// Result codes of GetTrep.
enum TrepResult : int {
    kTrepOk = 0,
    kTrepSendFailed = -1,
    kTrepChecksum = -2,
    kTrepNoData = -3,
    kTrepNegative = -4,
    kTrepBodyIncomplete = -15,
    kTrepSilence = -16,
};

// Put before the extension of a raw file, and by the conversion into the
// names of its files, when blocks that were asked for are missing.
inline constexpr const char* kIncompleteMark = "_incomplete";

// A TREP the VU answered with a negative response (7F 36 code) other than
// "no data": the block was not fetched, the others were.
struct Refusal {
    int trep = 0;
    std::uint8_t code = 0;
};

// A raw download file the run made or meant to make.
struct RawFile {
    std::filesystem::path path;
    std::uint32_t requested = 0;  // request flags the file stands for
    std::uint32_t missing = 0;    // of these, the ones whose data did not come
    bool written = false;         // the file is complete on disk
};

class Engine {
public:
    static constexpr std::size_t kResponseSize = 260;
    static constexpr std::uint32_t kMinReceiveTimeout = 5000;
    // The longest a receive waits on the line before it looks for a stop request.
    static constexpr std::uint32_t kStopCheckInterval = 200;

    Engine(SerialPort& port, platform::Clock& clock, LogSink& sink, EngineHost& host);

    // The port every open uses: a name under /dev or a path.
    void SetPortName(const std::string& name) { devicePath_ = PosixSerialPort::DevicePath(name); }
    void SetDownloadBaud(int baud) { downloadBaud_ = baud; }

    // Entry point of a run: reads the choice from the host and fetches.
    int loadTreps();
    int applFetchData(bool autoRate, std::uint32_t flags);
    int VeyraApplication(std::uint32_t flags);
    int VeyraGetTrap(int trep, int days);

    // Probing.
    // Whether a VU answers a start of communication now (the session is
    // ended again at once): for waiting until one is connected.
    bool VuAnswers();
    int VeyraApplicationInit(bool autoRate);
    int VeyraCheckAndSetBaudrate();
    int VuTest();
    int BaudrateTest();
    void ReadVuIdentification();
    std::uint32_t GetCurrentDateTime();
    void GetMinMaxLast(std::uint32_t& min, std::uint32_t& max, std::uint32_t& last);
    std::string GetVehicleNbr();

    // One session.
    int veyraGetTrap(int trep, int days);
    int InitDownload();
    int CloseDownload();
    int ChangeBaudRate(int identifier);

    // The line.
    int SendAndReceive(const std::uint8_t* frame, std::size_t length, std::uint8_t* response, std::size_t& expected);
    int SendAndReceiveForActivities(const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                                    std::size_t& expected);
    int SendAndReceiveStart(const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                            std::size_t& expected);
    int GetTrep(const std::uint8_t* request, std::size_t length, int trep);

    // Download files: joins the TREP files into raw files and announces each.
    void MakeDownloadFiles();
    std::string ReadDriverName();

    // State a run reads afterwards.
    int VuGen() const { return vuGen_; }
    int DownloadBaud() const { return downloadBaud_; }
    std::uint32_t ReqTpFlags() const { return reqTpFlags_; }
    int StandardResult() const { return standardResult_; }
    int CardResult() const { return cardResult_; }
    int SpecialResult() const { return specialResult_; }
    EngineLog& Log() { return log_; }
    // The raw files of the last MakeDownloadFiles, in the order announced.
    const std::vector<RawFile>& RawFiles() const { return rawFiles_; }
    // A TREP or raw file could not be written (disk full, no right).
    bool WriteFailed() const { return writeFailed_; }
    // The first such failure: "cannot write PATH: No space left on device".
    const std::string& WriteError() const { return writeError_; }
    // The host asked the run to stop before it was done.
    bool Interrupted() const { return stopped_; }
    // A session with the VU was started at least once.
    bool VuAnswered() const { return answered_; }
    // The TREPs the VU refused with a negative answer, in the order asked.
    const std::vector<Refusal>& Refusals() const { return refusals_; }

    // TREP byte of a decimal TREP number: 22 -> 0x22.
    static std::uint8_t TrepByte(int trep) { return static_cast<std::uint8_t>((trep / 10) * 16 + trep % 10); }
    static std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count);
    // The rate reduced to 115200, 57600, 38400, 19200 or 9600.
    static int ReduceBaud(int baud);

private:
    friend class LinkTestAccess;
    using Frame = std::vector<std::uint8_t>;

    // Line primitives.
    int OpenPort(int baud);
    void WriteFrame(const std::uint8_t* frame, std::size_t length);
    int Receive(std::uint8_t* buffer, std::size_t count, std::size_t& received);
    // Receive of an answer's first count bytes, from the next "80 F0 EE" on.
    int ReceiveAnswer(std::uint8_t* buffer, std::size_t count, std::size_t& received);
    void Wait(std::uint32_t milliseconds);
    void WaitLogged(const char* routine, int line, std::uint32_t milliseconds);
    int SendAndReceiveAttempts(const char* name, int waitSite, int attempts, bool retryOnSilence, bool drainPartial,
                               const std::uint8_t* frame, std::size_t length, std::uint8_t* response,
                               std::size_t& expected);
    using Primitive = int (Engine::*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t&);
    // Sends frame and checks the answer's bytes from checkOffset on.
    bool Exchange(const Frame& frame, std::size_t expected, const std::vector<std::uint8_t>& check,
                  std::size_t checkOffset, Primitive primitive);
    static Frame WithChecksum(Frame frame);
    void TransitionBaudRate();
    // The session of veyraGetTrap without the TREP block markers.
    static constexpr int kSessionNoBaudChange = -1002;
    int Session(int trep, int days);

    // TREP files.
    std::filesystem::path TrepPath(int trep) const;
    bool WriteToTrep(const std::uint8_t* bytes, std::size_t count);
    // Closes the TREP file: 0, or the errno of its first failed write or of the close.
    int CloseTrepFile();
    void NoteWriteFailure(const std::filesystem::path& path, int error);
    int ActivityRequest(int trep, int days);
    int ProbeGeneration(int gen, const std::filesystem::path& file);
    int Assemble(std::filesystem::path& raw, const std::vector<int>& treps);
    void File(const std::filesystem::path& raw, std::uint32_t requested,
              const std::vector<std::pair<std::uint32_t, int>>& blocks);

    // True once the host asked to stop; sticks for the rest of the run.
    bool Stopping();
    void Report(Progress::Phase phase);
    // Reading record arrays of a second-generation overview.
    struct TrepReader;

    SerialPort& port_;
    platform::Clock& clock_;
    EngineLog log_;
    LogSink& sink_;
    EngineHost& host_;

    std::string devicePath_;
    bool parityOn_ = true;
    std::uint32_t receiveTimeout_ = 5000;
    int downloadBaud_ = 9600;
    int desiredBaud_ = 9600;
    int vuGen_ = 1;
    std::array<std::uint8_t, 36> vuName_{};
    std::array<std::uint8_t, 8> vuSerial_{};
    bool vuIdentified_ = false;  // the name is no longer "---"
    std::uint32_t reqTpFlags_ = 0;
    int trep2Val_ = 0;
    int standardResult_ = -1;
    int cardResult_ = -1;
    int specialResult_ = -1;
    std::FILE* trepFile_ = nullptr;
    int trepWriteError_ = 0;  // errno of the TREP file's first failed write
    bool writeFailed_ = false;
    std::string writeError_;
    bool stopped_ = false;
    bool answered_ = false;
    std::uint8_t lastNegative_ = 0;  // the code of GetTrep's last negative answer
    std::vector<Refusal> refusals_;
    // While the session with the VU is being ended, a stop request does not
    // cut the exchange short.
    bool closing_ = false;
    Progress progress_;
    std::vector<RawFile> rawFiles_;
};

}  // namespace corvane::engine
