#pragma once
// One copy per user: the first copy listens on a local socket named after
// the program and the user; a later copy asks it to bring its window
// forward and then ends.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace corvane::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // $XDG_RUNTIME_DIR/<program> when that folder is set, else a name of
    // the program and the user id in the temporary folder.
    explicit SingleInstance(const QString& program);

    // True when this is the only copy: it now listens, and `activate` runs
    // whenever another copy starts. False after another copy was asked to
    // come forward.
    bool Claim(std::function<void()> activate);

    const QString& Name() const { return name_; }

private:
    QString name_;
    QLocalServer server_;
    std::function<void()> activate_;
};

}  // namespace corvane::app
