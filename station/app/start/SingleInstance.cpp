#include "start/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <unistd.h>

namespace corvane::app {
namespace {

constexpr int kWaitMs = 1000;

}  // namespace

SingleInstance::SingleInstance(const QString& program) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    name_ = !runtime.isEmpty() && QDir(runtime).exists() ? QDir(runtime).filePath(program)
                                                          : QStringLiteral("%1-%2").arg(program).arg(::getuid());
}

bool SingleInstance::Claim(std::function<void()> activate) {
    QLocalSocket other;
    other.connectToServer(name_);
    if (other.waitForConnected(kWaitMs)) {
        other.write("show\n");
        other.waitForBytesWritten(kWaitMs);
        other.disconnectFromServer();
        return false;
    }
    // Nobody answers: what is left is the socket of a copy that crashed.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    activate_ = std::move(activate);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (activate_) activate_();
        }
    });
    // A failed listen counts as if no other copy ran.
    server_.listen(name_);
    return true;
}

}  // namespace corvane::app
