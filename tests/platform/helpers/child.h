#pragma once
// A second process for tests: the test program starts itself again with VENDARO_TEST_CHILD
// naming a role. The role's function runs during static initialisation, before main() has
// made an application object or started GoogleTest, and its result is the exit code.
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <memory>
#include <unistd.h>

namespace vendaro::test {

using ChildMain = int (*)(const QStringList& args);

inline constexpr char kChildRoleVar[] = "VENDARO_TEST_CHILD";
inline constexpr char kChildArgsVar[] = "VENDARO_TEST_CHILD_ARGS";
inline constexpr QChar kArgSeparator = QChar(0x1f);

// At namespace scope in a test file: `const bool kRole = childRole("name", &function);`
inline bool childRole(const char* name, ChildMain fn)
{
    if (qgetenv(kChildRoleVar) != name)
        return false;
    const QString packed = QString::fromUtf8(qgetenv(kChildArgsVar));
    const QStringList args = packed.isEmpty() ? QStringList() : packed.split(kArgSeparator);
    const int code = fn(args);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

inline bool runningAsRoot() { return ::geteuid() == 0; }

// Starts this program as `role`. With `unprivileged`, a root parent's child runs as nobody,
// so that file modes bind it as they bind a user.
inline std::unique_ptr<QProcess> startChild(const QString& role, const QStringList& args,
                                            bool unprivileged = false)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildRoleVar, role);
    env.insert(kChildArgsVar, args.join(kArgSeparator));
    p->setProcessEnvironment(env);
    p->setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    if (unprivileged && runningAsRoot()) {
        p->setChildProcessModifier([] {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                std::_Exit(126);
        });
    }
    p->start();
    p->waitForStarted();
    return p;
}

struct ChildResult {
    int exitCode = -1;
    QByteArray out, err;
};

inline ChildResult runChild(const QString& role, const QStringList& args,
                            bool unprivileged = false, int timeoutMs = 60000)
{
    auto p = startChild(role, args, unprivileged);
    ChildResult r;
    if (!p->waitForFinished(timeoutMs))
        p->kill();
    p->waitForFinished();
    r.out = p->readAllStandardOutput();
    r.err = p->readAllStandardError();
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    return r;
}

// Waits until the child has written a whole line to its standard output; the line, or empty.
inline QByteArray readLine(QProcess& p, int timeoutMs = 30000)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(timeoutMs))
            return {};
    return p.readLine().trimmed();
}

} // namespace vendaro::test
