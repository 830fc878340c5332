#include "office_process.h"
#include "office_config.h"
#include "office_uno.h"
#include "platform/run_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>
#include <rtl/bootstrap.hxx>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef VENDARO_LO_PROGRAM
#define VENDARO_LO_PROGRAM "/usr/lib/libreoffice/program"
#endif

namespace vendaro::office {
namespace detail {
namespace {

using namespace css::uno;
using Clock = std::chrono::steady_clock;

// The office's pipe is "vendaro_<pid>_<start>_<random>"; the office makes its socket
// "OSL_PIPE_<uid>_" followed by that name in /tmp.
const QString kPipePrefix = QStringLiteral("vendaro_");

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

// A group id we may signal: never 0, 1 or -1, which would reach far more than our office.
void SignalGroup(pid_t group, int sig)
{
    if (group > 1)
        ::kill(-group, sig);
}

class Supervisor {
public:
    static Supervisor& get()
    {
        // Never destroyed: the exit handler and the watchdog may still use it.
        static Supervisor* s = new Supervisor;
        return *s;
    }

    Reference<XComponentContext> context()
    {
        return ensure() ? remote_ : Reference<XComponentContext>();
    }
    Reference<css::frame::XDesktop2> desktop()
    {
        return ensure() ? desktop_ : Reference<css::frame::XDesktop2>();
    }

    bool ensure()
    {
        if (running_ && childExited())
            running_ = false;
        if (running_)
            return true;
        // A start that failed is not retried on every call of the same moment.
        if (lastFailedStartMs_ && NowMs() - lastFailedStartMs_ < 5000)
            return false;
        stop(false);
        running_ = start();
        lastFailedStartMs_ = running_ ? 0 : NowMs();
        if (!running_)
            stop(false);
        return running_;
    }

    void noteFailure()
    {
        const Any e = cppu::getCaughtException();
        if (killedByWatchdog_.exchange(false)
            || e.getValueTypeName().equalsAscii("com.sun.star.lang.DisposedException")
            || e.getValueTypeName().equalsAscii("com.sun.star.bridge.BridgeDisposedException")
            || childExited())
            running_ = false;
    }

    OfficeInfo info() const
    {
        OfficeInfo i;
        i.running = running_;
        i.pid = pid_;
        i.group = group_.load();
        i.pipe = pipe_;
        i.profile = profile_;
        i.generation = generation_;
        return i;
    }
    int generation() const { return generation_; }

    void setLimit(std::chrono::milliseconds l)
    {
        overrideLimit_ = l.count() > 0 ? l.count() : 0;
        limitMs_ = overrideLimit_ ? overrideLimit_ : ConfiguredTimeout().count();
    }
    std::chrono::milliseconds limit() const { return std::chrono::milliseconds(limitMs_.load()); }

    void callBegin()
    {
        if (depth_++ == 0)
            callStartMs_ = NowMs();
    }
    void callEnd() { --depth_; }

    // Orderly end: ask the office to terminate, then signals to its group.
    void stop(bool orderly)
    {
        if (pid_ <= 0) {
            removeProfile();
            return;
        }
        if (orderly && running_ && desktop_.is()) {
            const auto old = limitMs_.load();
            limitMs_ = std::min<int64_t>(old, 10000);
            try {
                CallGuard g;
                desktop_->terminate();
            } catch (...) {
            }
            limitMs_ = old;
        }
        desktop_.clear();
        remote_.clear();
        running_ = false;
        if (!waitChild(orderly ? 5000 : 0)) {
            SignalGroup(group_, SIGTERM);
            if (!waitChild(2000))
                SignalGroup(group_, SIGKILL);
        }
        // Sweep what is left of the group while our child, reaped below, still holds its id.
        SignalGroup(group_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        group_ = 0;
        removeProfile();
    }

private:
    Supervisor()
    {
        limitMs_ = ConfiguredTimeout().count();
        std::thread([this] { watch(); }).detach();
    }

    bool childExited()
    {
        if (pid_ <= 0)
            return true;
        siginfo_t si{};
        // WNOWAIT: the child stays a zombie so that its id, the group's id, is not reused.
        if (::waitid(P_PID, pid_, &si, WEXITED | WNOHANG | WNOWAIT) != 0)
            return errno == ECHILD;
        return si.si_pid == pid_;
    }

    bool waitChild(int ms)
    {
        const int64_t end = NowMs() + ms;
        while (!childExited()) {
            if (NowMs() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void removeProfile()
    {
        if (!profile_.isEmpty() && pid_ <= 0) {
            QDir(profile_).removeRecursively();
            profile_.clear();
        }
    }

    bool spawn()
    {
        if (profile_.isEmpty()) {
            // Profiles of offices whose program died without cleaning up: a tool that starts
            // the office without the program's start-up has no other sweep.
            RemoveStaleRunFolders(kOfficeProfileKind);
            profile_ = MakeRunFolder(kOfficeProfileKind);
            if (profile_.isEmpty())
                return false;
        }
        pipe_ = QStringLiteral("%1%2_%3_%4")
                    .arg(kPipePrefix)
                    .arg(::getpid())
                    .arg(generation_ + 1)
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        // The office binary itself, not its launcher: only a direct child can be made to
        // die with the program (the launcher's own child would outlive it).
        const QByteArray program = QByteArrayLiteral(VENDARO_LO_PROGRAM "/soffice.bin");
        if (::access(program.constData(), X_OK) != 0)
            return false;
        std::vector<QByteArray> args = {
            program,
            "--headless",
            "--invisible",
            "--nologo",
            "--norestore",
            "--nodefault",
            "--nolockcheck",
            "-env:UserInstallation=" + QUrl::fromLocalFile(profile_).toEncoded(),
            "--accept=pipe,name=" + pipe_.toUtf8() + ";urp;",
        };
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            // Only async-signal-safe calls from here to exec.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::close_range(3, ~0U, 0);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::setpgid(child, child);
        pid_ = child;
        group_ = child;
        ++generation_;
        return true;
    }

    bool start()
    {
        // A cold start takes a second or two, more on a loaded machine: a short call limit
        // must not end the office before it is up.
        struct Restore {
            std::atomic<int64_t>& limit;
            int64_t old;
            ~Restore() { limit = old; }
        } restore{limitMs_, limitMs_.load()};
        limitMs_ = std::max<int64_t>(restore.old, 30000);
        CallGuard guard;
        if (!spawn())
            return false;
        // On a fresh profile the office asks once to be restarted (exit code 81), as its
        // launcher would do.
        for (int tries = 0; tries < 3; ++tries) {
            if (connect())
                break;
            int status = 0;
            if (!childExited() || ::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)
                || WEXITSTATUS(status) != 81) {
                return false;
            }
            pid_ = 0;
            group_ = 0;
            if (!spawn())
                return false;
        }
        if (!remote_.is())
            return false;
        registerExit();
        return true;
    }

    bool connect()
    {
        try {
            if (!local_.is()) {
                rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"),
                                    OUString("vnd.sun.star.pathname:" VENDARO_LO_PROGRAM
                                             "/fundamentalrc"));
                local_ = cppu::defaultBootstrap_InitialComponentContext();
            }
            Reference<css::bridge::XUnoUrlResolver> resolver =
                css::bridge::UnoUrlResolver::create(local_);
            const OUString url = "uno:pipe,name=" + ToOU(pipe_) + ";urp;StarOffice.ComponentContext";
            const int64_t end = NowMs() + 60000;
            while (!remote_.is()) {
                if (childExited() || NowMs() > end)
                    return false;
                try {
                    remote_.set(resolver->resolve(url), UNO_QUERY_THROW);
                } catch (const css::connection::NoConnectException&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
            }
            desktop_ = css::frame::Desktop::create(remote_);
        } catch (const Exception&) {
            remote_.clear();
            return false;
        }
        return true;
    }

    void registerExit()
    {
        if (!exitRegistered_) {
            exitRegistered_ = true;
            std::atexit([] { Supervisor::get().stop(true); });
        }
        if (!quitHooked_ && QCoreApplication::instance()) {
            quitHooked_ = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { Supervisor::get().stop(true); });
        }
    }

    void watch()
    {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (depth_.load() <= 0)
                continue;
            if (NowMs() - callStartMs_.load() <= limitMs_.load())
                continue;
            const pid_t g = group_.load();
            if (g > 1) {
                killedByWatchdog_ = true;
                SignalGroup(g, SIGKILL);
            }
            callStartMs_ = NowMs();
        }
    }

    Reference<XComponentContext> local_, remote_;
    Reference<css::frame::XDesktop2> desktop_;
    bool running_ = false;
    pid_t pid_ = 0;
    std::atomic<pid_t> group_{0};
    QString pipe_, profile_;
    int generation_ = 0;
    int64_t lastFailedStartMs_ = 0;
    bool exitRegistered_ = false, quitHooked_ = false;

    std::atomic<int> depth_{0};
    std::atomic<int64_t> callStartMs_{0};
    std::atomic<int64_t> limitMs_{60000};
    int64_t overrideLimit_ = 0;
    std::atomic<bool> killedByWatchdog_{false};
};

} // namespace

Reference<XComponentContext> Context() { return Supervisor::get().context(); }
Reference<css::frame::XDesktop2> Desktop() { return Supervisor::get().desktop(); }
int Generation() { return Supervisor::get().generation(); }
void NoteFailure() { Supervisor::get().noteFailure(); }

CallGuard::CallGuard() { Supervisor::get().callBegin(); }
CallGuard::~CallGuard() { Supervisor::get().callEnd(); }

OUString FileUrl(const QString& path)
{
    return ToOU(QString::fromLatin1(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()));
}

} // namespace detail

void RemoveStalePipes()
{
    const QString mine = QStringLiteral("OSL_PIPE_%1_").arg(::getuid()) + detail::kPipePrefix;
    QStringList folders{QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QDir::tempPath()};
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({mine + "*"}, QDir::System | QDir::Hidden | QDir::Files)) {
            bool ok = false;
            const qint64 pid = name.mid(mine.size()).section('_', 0, 0).toLongLong(&ok);
            const QString path = dir.filePath(name);
            if (ok && OwnEntry(path, S_IFSOCK) && ProcessGone(pid))
                ::unlink(QFile::encodeName(path).constData());
        }
    }
}

OfficeInfo CurrentOffice() { return detail::Supervisor::get().info(); }
bool EnsureOffice() { return detail::Supervisor::get().ensure(); }
void SetCallTimeout(std::chrono::milliseconds limit) { detail::Supervisor::get().setLimit(limit); }
std::chrono::milliseconds CallTimeout() { return detail::Supervisor::get().limit(); }
void ShutdownOffice() { detail::Supervisor::get().stop(true); }

} // namespace vendaro::office
