/*
 * Starts a headless browser, sends it numbered JSON commands over one pipe and reads replies and
 * events from another. A command waits for the reply with its own number; events that arrive
 * meanwhile are queued, and a wait for an event looks in that queue before it reads more. The
 * first failure is kept in error, after which further commands send nothing and return empty
 * objects, so a caller can run several steps and test error once. The free functions build on this
 * to open tabs, load and question pages, and collect trace events.
 */
#pragma once
// Headless Chromium kept running and driven over its DevTools pipe (--remote-debugging-pipe:
// commands are read from fd 3, replies and events written to fd 4, each a JSON text ended by a
// NUL), so that one warm browser can load a page many times and be traced.
#include "../tests/publications/chromium.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vendaro::bench {

// Owns the browser process and this side's two pipe ends. A copy would close the same descriptors
// and stop the same process, hence no copying.
class DevTools {
public:
    DevTools() = default;
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;
    ~DevTools() { close(); }

    // Starts the browser on about:blank; false (with error set) when it does not come up.
    bool start()
    {
        int toBrowser[2], fromBrowser[2];
        if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0)
            return fail(QStringLiteral("no pipe"));
        // Above the numbers the child gets, so that dup2 always makes a fresh descriptor.
        const int childIn = fcntl(toBrowser[0], F_DUPFD_CLOEXEC, 10);
        // childOut must avoid 3 as well, since the first dup2 would overwrite it before the second
        // one reads it.
        const int childOut = fcntl(fromBrowser[1], F_DUPFD_CLOEXEC, 10);
        ::close(toBrowser[0]);
        ::close(fromBrowser[1]);
        in_ = toBrowser[1];
        out_ = fromBrowser[0];

        QStringList args = vendaro::test::ChromiumSwitches(home_);
        args << QStringLiteral("--remote-debugging-pipe") << QStringLiteral("about:blank");
        // argv and envp only point into these byte arrays, which therefore have to outlive the
        // posix_spawn call.
        std::vector<QByteArray> argBytes{vendaro::test::ChromiumProgram().toLocal8Bit()};
        for (const QString& a : args)
            argBytes.push_back(a.toLocal8Bit());
        std::vector<QByteArray> envBytes;
        for (const QString& e : vendaro::test::ChromiumEnvironment(home_).toStringList())
            envBytes.push_back(e.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (QByteArray& a : argBytes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envBytes)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The descriptors dup2 makes lack the close-on-exec flag, so 3 and 4 survive into the
        // browser while the other pipe ends are closed.
        posix_spawn_file_actions_adddup2(&actions, childIn, 3);
        posix_spawn_file_actions_adddup2(&actions, childOut, 4);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // posix_spawn does not search PATH, so the program has to be given as a path.
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(childIn);
        ::close(childOut);
        // The child's ends are closed on this side by now, so once the browser and its children
        // are gone, read() gets end of file instead of waiting out its timeout.
        if (rc != 0)
            return fail(QStringLiteral("chromium does not start"));
        pid_ = pid;
        // A successful spawn only means that a process exists; an answered command shows that the
        // pipe works.
        call(QStringLiteral("Target.getTargets"));
        return error.isEmpty();
    }

    // A command and its result; an empty object (error set) when it fails or times out.
    QJsonObject call(const QString& method, const QJsonObject& params = {},
                     const QString& session = {}, int timeoutMs = 60000)
    {
        if (!error.isEmpty())
            return {};
        // Numbers start at 1. An event has no id and toInt() makes that 0, so it can never pass
        // for a reply.
        const int id = ++lastId_;
        QJsonObject m{{"id", id}, {"method", method}, {"params", params}};
        if (!session.isEmpty())
            m["sessionId"] = session;
        QByteArray bytes = QJsonDocument(m).toJson(QJsonDocument::Compact);
        bytes += '\0';
        // A pipe may take only part of a long command, so the rest is sent from where the last
        // write stopped.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(in_, bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                fail(QStringLiteral("the browser went away"));
                return {};
            }
            done += n;
        }
        QJsonObject reply;
        // The timeout applies to each message, not to the whole wait: a steady flow of events can
        // keep this going longer than timeoutMs.
        while (read(&reply, timeoutMs)) {
            if (reply.value("id").toInt() != id) {
                events_.push_back(reply);
                continue;
            }
            if (reply.contains("error")) {
                fail(method + QStringLiteral(": ") + reply["error"].toObject()["message"].toString());
                return {};
            }
            return reply["result"].toObject();
        }
        return {};
    }

    // The next event of one of these names (of that session, if given), buffered ones first.
    QJsonObject waitFor(const QStringList& methods, const QString& session = {}, int timeoutMs = 60000)
    {
        auto matches = [&](const QJsonObject& e) {
            return methods.contains(e.value("method").toString()) &&
                   (session.isEmpty() || e.value("sessionId").toString() == session);
        };
        // Oldest first; only the event returned is removed, and the others stay for later waits.
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (matches(*it)) {
                QJsonObject e = *it;
                events_.erase(it);
                return e;
            }
        }
        QJsonObject e;
        while (read(&e, timeoutMs)) {
            if (matches(e))
                return e;
            // A message with an id is a reply that no call is waiting for, so it is dropped.
            if (!e.contains("id"))
                events_.push_back(e);
        }
        return {};
    }

    // Forgets the events received so far.
    void dropEvents() { events_.clear(); }

    void close()
    {
        // pid_ is -1 before a start and after a close, which makes a second close harmless and
        // keeps -1 from reaching kill, where it means every process.
        if (pid_ > 1) {
            if (error.isEmpty())
                call(QStringLiteral("Browser.close"), {}, {}, 5000);
            int status = 0;
            // Waits up to about 5 seconds (100 times 50 ms). If the loop has reaped the process,
            // the next waitpid returns -1, not 0, and the kill is skipped.
            for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                usleep(50000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        pid_ = -1;
        for (int* fd : {&in_, &out_}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    QString error;

private:
    bool fail(const QString& why)
    {
        // Later failures are mostly consequences, so the first reason is kept.
        if (error.isEmpty())
            error = why;
        return false;
    }

    bool read(QJsonObject* message, int timeoutMs)
    {
        // One deadline for the whole message, however many chunks it comes in.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        qsizetype end;
        while ((end = buffer_.indexOf('\0')) < 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now()).count();
            pollfd p{out_, POLLIN, 0};
            // The check on left comes first because poll takes a negative timeout as "wait for
            // ever".
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                return fail(QStringLiteral("no answer from the browser"));
            char chunk[1 << 16];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return fail(QStringLiteral("the browser went away"));
            buffer_.append(chunk, n);
        }
        *message = QJsonDocument::fromJson(buffer_.left(end)).object();
        // Removes the message and its NUL; whatever followed in the same chunk stays for the next
        // read.
        buffer_.remove(0, end + 1);
        return true;
    }

    // The destructor's close() runs before members are destroyed, so the browser is stopped before
    // its directory is removed.
    QTemporaryDir home_;
    pid_t pid_ = -1;
    int in_ = -1;   // commands to the browser
    int out_ = -1;  // replies and events from it
    QByteArray buffer_;
    int lastId_ = 0;
    std::deque<QJsonObject> events_;
};

// A tab with its own session, on about:blank.
struct Tab {
    QString target, session;
};

inline Tab OpenTab(DevTools& browser)
{
    Tab tab;
    tab.target = browser.call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}})["targetId"].toString();
    // With flatten, messages of the tab carry a sessionId at the top level, which is where call()
    // puts it and waitFor() looks for it.
    tab.session = browser.call(QStringLiteral("Target.attachToTarget"),
                               {{"targetId", tab.target}, {"flatten", true}})["sessionId"].toString();
    // Without this the tab sends no Page events, and LoadAndAsk would wait for its load event in
    // vain.
    browser.call(QStringLiteral("Page.enable"), {}, tab.session);
    return tab;
}

inline void CloseTab(DevTools& browser, const Tab& tab)
{
    browser.call(QStringLiteral("Target.closeTarget"), {{"targetId", tab.target}});
}

// Loads a page in the tab and, once its load event has ended, evaluates the expression in the
// page (a promise of a JSON text) and returns what it found.
inline QJsonObject LoadAndAsk(DevTools& browser, const Tab& tab, const QString& url, const QString& expression)
{
    // A load event left from an earlier page would otherwise end the wait below at once.
    browser.dropEvents();
    browser.call(QStringLiteral("Page.navigate"), {{"url", url}}, tab.session);
    // The event may come before the reply to Page.navigate; call() has then queued it, so it is
    // found here.
    browser.waitFor({QStringLiteral("Page.loadEventFired")}, tab.session);
    const QJsonObject r = browser.call(QStringLiteral("Runtime.evaluate"),
                                       {{"expression", expression}, {"awaitPromise", true},
                                        {"returnByValue", true}},
                                       tab.session);
    // After a failure or a value that is not a JSON object this gives an empty object.
    return QJsonDocument::fromJson(r["result"].toObject()["value"].toString().toUtf8()).object();
}

// The trace events of everything the browser does during work().
template <typename Work>
QJsonArray Traced(DevTools& browser, const QStringList& categories, Work work)
{
    browser.call(QStringLiteral("Tracing.start"),
                 {{"traceConfig", QJsonObject{{"includedCategories", QJsonArray::fromStringList(categories)}}},
                  {"transferMode", "ReportEvents"}});
    work();
    browser.call(QStringLiteral("Tracing.end"));
    QJsonArray events;
    // The trace arrives in batches after Tracing.end is answered. An empty event means the wait
    // failed, and the events gathered so far are returned.
    for (;;) {
        const QJsonObject e = browser.waitFor({QStringLiteral("Tracing.dataCollected"),
                                               QStringLiteral("Tracing.tracingComplete")});
        if (e.isEmpty() || e["method"].toString() == QLatin1String("Tracing.tracingComplete"))
            break;
        for (const QJsonValue& v : e["params"].toObject()["value"].toArray())
            events.append(v);
    }
    return events;
}

} // namespace vendaro::bench
