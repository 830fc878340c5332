#pragma once
// Starting other programs. A program is always started directly with its argument list,
// never through a shell, so that no file name or setting can become a command.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace vendaro {

struct StartResult {
    bool ok = false;
    qint64 pid = 0;
};

// Starts a program detached from this one. A program name without a "/" is looked up on PATH.
StartResult StartDetached(const QString& program, const QStringList& arguments = QStringList(),
                          const QString& workingFolder = QString());

// Starts a program as a child of this one and watches it: `ended` runs on the window's thread
// once the child has ended. Its standard streams go nowhere. When this program ends first
// the child runs on. False when it could not be started (`ended` never runs then).
bool StartWatched(const QString& program, const QStringList& arguments,
                  std::function<void()> ended);

struct CommandLine {
    QString program;
    QStringList arguments;
};

// Splits a configured command text ("libreoffice --calc") into the program and its
// arguments, with the usual quoting rules; nothing is expanded.
CommandLine SplitCommand(const QString& command);

// Starts a configured command with further arguments appended, each as one argument.
StartResult StartCommand(const QString& command, const QStringList& extraArguments = QStringList(),
                         const QString& workingFolder = QString());

// The full path of a program on PATH, or the empty text.
QString FindProgram(const QString& name);

// Opens a file (a path) or a web address with the desktop's default program. False when
// nothing could be started.
bool OpenWithDefault(const QString& pathOrUrl);

} // namespace vendaro
