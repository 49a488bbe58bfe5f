#include "CWLog.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/registry/RegistryStore.h"

namespace corvane::engine {

std::string CWLog::Stamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(when);
    auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    if (millis < 0) millis += 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char out[80];  // room for any year the clock can give
    std::snprintf(out, sizeof out, "[%04i.%02i.%02i_%02i.%02i.%02i.%03i] ", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return out;
}

bool CWLog::Append(std::string_view message, std::chrono::system_clock::time_point now) const {
    std::string stamp = Stamp(now);  // the time of the line, before any I/O
    std::string path;
    try {
        path = platform::RegistryStore::Default().GetString(kKey, "LogFile").value_or("");
    } catch (const std::exception&) {
        return false;  // an unreadable settings file must not stop the engine
    }
    auto slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos || path.size() > kPathLimit || slash + 1 > kFolderLimit) return false;

    ::mkdir(path.substr(0, slash + 1).c_str(), 0777);  // one level; existing or failing is fine
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "ab"), &std::fclose);
    if (!file) return false;
    std::string entry = stamp;
    entry.append(message.substr(0, kMessageLimit));
    entry.append("\r\n");
    return std::fwrite(entry.data(), 1, entry.size(), file.get()) == entry.size() && std::fflush(file.get()) == 0;
}

}  // namespace corvane::engine
