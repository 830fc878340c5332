#pragma once
// Headless Chromium for the page tests: a private profile per run, the page's findings read
// back from the dumped document.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace vendaro::test {

struct ChromiumRun {
    bool started = false;
    int exitCode = -1;
    QByteArray out, err;
};

inline QString ChromiumProgram() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

// The switches of a private headless run with its profile under home.
inline QStringList ChromiumSwitches(const QTemporaryDir& home)
{
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
                     QStringLiteral("--user-data-dir=") + home.filePath(QStringLiteral("profile"))};
    if (geteuid() == 0)
        args << QStringLiteral("--no-sandbox");
    return args;
}

// The environment of such a run: its configuration, cache and crash reports stay under home.
inline QProcessEnvironment ChromiumEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), home.path());
    return env;
}

// One run on a file (with a fragment for the page's script to read) and the given extra
// switches; nothing of it outlives the call.
inline ChromiumRun RunChromium(const QString& file, const QStringList& switches,
                               const QString& fragment = QString(), int timeoutMs = 60000)
{
    ChromiumRun run;
    QTemporaryDir home;
    QStringList args = ChromiumSwitches(home);
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    args << switches << url.toString();
    QProcess p;
    p.setProcessEnvironment(ChromiumEnvironment(home));
    p.start(ChromiumProgram(), args);
    run.started = p.waitForStarted(10000);
    if (!run.started)
        return run;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// The JSON that the driving script left in <pre id=result> of the dumped document.
inline QJsonObject ResultOf(const QByteArray& dom)
{
    static const QRegularExpression pre(QStringLiteral("<pre id=\"result\">(.*?)</pre>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QString text = pre.match(QString::fromUtf8(dom)).captured(1);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral("\u00a0"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The page's bytes with two scripts of the test: one at the top of the head that records
// script errors, one at the end of the body that drives the page.
inline QByteArray WithTestScripts(QByteArray page, const QByteArray& catcher, const QByteArray& driver)
{
    page.replace("<HEAD>\r\n", "<HEAD>\r\n<SCRIPT src=\"" + catcher + "\"></SCRIPT>\r\n");
    page.replace("</BODY>", "<SCRIPT src=\"" + driver + "\"></SCRIPT>\r\n</BODY>");
    return page;
}

} // namespace vendaro::test
