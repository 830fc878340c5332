#include "platform/process.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace vendaro {

StartResult StartDetached(const QString& program, const QStringList& arguments,
                          const QString& workingFolder)
{
    StartResult r;
    if (program.isEmpty())
        return r;
    qint64 pid = 0;
    r.ok = QProcess::startDetached(program, arguments, workingFolder, &pid);
    r.pid = r.ok ? pid : 0;
    return r;
}

bool StartWatched(const QString& program, const QStringList& arguments,
                  std::function<void()> ended)
{
    if (program.isEmpty())
        return false;
    // No parent: a QProcess that is destroyed kills its child, and the operator's editor must
    // not go down with this program. The object deletes itself once the child has ended. The
    // list is only kept, never used: it points to the object of an editor still running at the
    // program's end, so that the leak checker finds it reachable rather than lost, and it is
    // itself never destroyed, so that it outlives the static objects.
    static auto& watched = *new std::vector<QProcess*>;
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(arguments);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QObject::destroyed, [p] {
        watched.erase(std::remove(watched.begin(), watched.end(), p), watched.end());
    });
    QObject::connect(p, &QProcess::finished, p, [p, ended = std::move(ended)] {
        p->deleteLater();
        if (ended)
            ended();
    });
    p->start();
    if (!p->waitForStarted()) {
        delete p;
        return false;
    }
    watched.push_back(p);
    return true;
}

CommandLine SplitCommand(const QString& command)
{
    CommandLine c;
    c.arguments = QProcess::splitCommand(command);
    if (!c.arguments.isEmpty())
        c.program = c.arguments.takeFirst();
    return c;
}

StartResult StartCommand(const QString& command, const QStringList& extraArguments,
                         const QString& workingFolder)
{
    CommandLine c = SplitCommand(command);
    c.arguments += extraArguments;
    return StartDetached(c.program, c.arguments, workingFolder);
}

QString FindProgram(const QString& name)
{
    if (name.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(name);
}

bool OpenWithDefault(const QString& pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return false;
    const QUrl given(pathOrUrl, QUrl::StrictMode);
    const bool isUrl = given.isValid() && given.scheme().size() > 1 && !QFileInfo::exists(pathOrUrl);
    const QUrl url = isUrl ? given : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
    if (QDesktopServices::openUrl(url))
        return true;
    const QString opener = FindProgram(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return StartDetached(opener, {isUrl ? url.toString() : url.toLocalFile()}).ok;
}

} // namespace vendaro
