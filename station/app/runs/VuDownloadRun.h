#pragma once
// The VU download run: checks the folders and the port in the user-interface
// thread, then fetches, converts and cleans up in one worker thread. The
// worker reaches the dialog only through queued calls; the log sink turns
// the engine's lines into progress, baud display, file list and messages.
#include <QString>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ConvertRawFiles.h"
#include "EngineHost.h"
#include "log/LogSink.h"
#include "platform/clock/Clock.h"
#include "port/SerialPort.h"

namespace corvane::app {

class CGKDLDlg;

class VuDownloadRun final : public engine::EngineHost, public engine::LogSink {
public:
    VuDownloadRun(CGKDLDlg& dialog, platform::Clock& clock, engine::HandoffFunction handoff);
    ~VuDownloadRun() override;

    // The handler of "Fahrtenschreiber - Download" (user-interface thread).
    void Command();
    bool Running() const { return running_; }
    void ClosePort() { port_.Close(); }
    // "Abbrechen": the run ends the session with the VU, files what is
    // complete and removes its transfer files.
    void Cancel() { cancel_ = true; }

    // Engine side, called in the worker thread.
    engine::DownloadChoice Choice() override { return choice_; }
    std::filesystem::path TempFolder() override { return tempFolder_; }
    std::filesystem::path OutputFolder() override { return outputFolder_; }
    void ShowBaudRate(int baud) override;
    void ShowProgress(const engine::Progress& progress) override;
    bool StopRequested() override;
    void Deliver(std::string_view line) override;

private:
    bool FoldersWritable();
    bool PortOpened();
    // A run that cannot start: in automatic mode the program ends with code.
    void Refuse(int code);
    // Returns the exit code of the run.
    int Body();
    // Runs fn on the user-interface thread, in order with the other posts.
    template <typename Fn>
    void Post(Fn fn);
    void PostLine(QString line);

    CGKDLDlg& dialog_;
    platform::Clock& clock_;
    engine::HandoffFunction handoff_;
    engine::PosixSerialPort port_;
    // Read by the worker only, set before it starts.
    engine::DownloadChoice choice_;
    std::string tempFolder_, outputFolder_;
    bool automaticClose_ = false;
    bool endProgram_ = false;
    std::vector<std::filesystem::path> rawFiles_;  // worker only
    engine::Progress::Phase shownPhase_{};          // worker only
    int shownTrep_ = -1;                           // worker only
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// The rate of a "found baudrate"/"desired baudrate" line: the number after
// "rate=" up to "parityMode"; nullopt without "rate=".
std::optional<int> RateOfLine(std::string_view line);

}  // namespace corvane::app
