#include "shell/startup.h"

#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cmath>
#include <exception>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace vendaro {

namespace {

StartupState& S() { return App().state<StartupState>(); }

const QString& kApp = kSettingsApp;

// Runs one step; whatever it throws ends only that step.
void RunGuarded(const char* name, const std::function<void()>& step)
{
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception& e) {
        qWarning("%s: %s", name, e.what());
    } catch (...) {
        qWarning("%s failed", name);
    }
}

// Saving the warehouse grid while a load fills it would write half a grid over the file; a
// modal dialog (open when a signal asks for the close) has its caller still to finish.
bool closeMustWait()
{
    return S().Starting || LongOperationRunning() || ModalDialogRunning();
}

// Closes the main window once neither the start-up, a long operation nor a dialog runs any
// more.
void StartCloseRetry()
{
    auto& s = S();
    if (!App().main)
        return;
    if (!s.closeRetry) {
        s.closeRetry = new QTimer(App().main);
        s.closeRetry->setInterval(20);
        QObject::connect(s.closeRetry, &QTimer::timeout, [] {
            auto& st = S();
            if (closeMustWait() || !App().main)
                return;
            st.closeRetry->stop();
            st.closePending = false;
            App().main->close();
        });
    }
    s.closeRetry->start();
}

class CloseGuard : public QObject {
public:
    explicit CloseGuard(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("CloseGuard"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || watched != parent())
            return false;
        auto& s = S();
        if (s.shutDown)
            return false;
        event->ignore();
        if (s.shuttingDown)
            return true;
        if (closeMustWait()) {
            s.closePending = true;
            StartCloseRetry();
            return true;
        }
        s.shuttingDown = true;
        MainFormUnload();
        s.shuttingDown = false;
        s.shutDown = true;
        event->accept();
        return true;
    }
};

// The warehouse tab's "Сохранить": the grid back to its file under the busy lock and the
// wait window.
void SaveSkladAtExit()
{
    if (!App().hooks.SaveSklad)
        return;
    LockMain();
    ShowUpdate();
    YieldOnce();
    RunGuarded("SaveSklad", App().hooks.SaveSklad);
    HideUpdate();
    UnlockMain();
}

int g_signalPipe[2] = {-1, -1};
QSocketNotifier* g_signalNotifier = nullptr;

void OnCloseSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: the loop reads the byte and closes the window.
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

void TellStoreNotices()
{
    auto& s = S();
    // Not in the middle of the start-up chain: the splash and the loads go first.
    if (s.Starting) {
        QTimer::singleShot(100, &TellStoreNotices);
        return;
    }
    s.storeNoticeQueued = false;
    for (const StartupState::StoreNotice& n : std::exchange(s.storeNotices, {}))
        (n.toStandardError ? MsgBoxAndStandardError : MsgBox)(n.text, vbExclamation,
                                                               QStringLiteral("Внимание"));
}

void QueueStoreNotice(const QString& text, bool toStandardError)
{
    auto& s = S();
    s.storeNotices.push_back({text, toStandardError});
    if (!s.storeNoticeQueued) {
        s.storeNoticeQueued = true;
        // Never from inside a store call: the box's loop may well read the store again.
        QTimer::singleShot(0, &TellStoreNotices);
    }
}

void TellAlreadyRunning(const QString& text)
{
    // Held like a start-up that never ends: the mailbox poll takes nothing meanwhile.
    S().Starting = -1;
    MsgBoxAndStandardError(text, vbExclamation, QStringLiteral("Внимание"));
}

} // namespace

QString StoreMovedText(const QString& movedTo)
{
    return QStringLiteral("Файл настроек программы был повреждён и сохранён под именем\r\n%1\r\n"
                          "Создан новый файл настроек, значения взяты по умолчанию.")
        .arg(movedTo);
}

QString StoreFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("Файл настроек программы не удалось открыть:\r\n%1\r\n%2\r\n"
                          "Настройки не будут сохранены, команды других программ не принимаются.")
        .arg(QDir::toNativeSeparators(path), reason);
}

void WatchSettingsStore()
{
    SetSettingsStoreMovedHandler(
        [](const QString& aside) { QueueStoreNotice(StoreMovedText(aside), false); });
    // The store tells a failure once, until it opens again.
    SetSettingsStoreFailedHandler([](const QString& path, const QString& reason) {
        QueueStoreNotice(StoreFailedText(path, reason), true);
    });
}

bool ClaimInstance()
{
    auto& s = S();
    const QString data = QDir::cleanPath(AppPath() + paths::kData);
    if (s.dataLock.lock(data) == FolderLock::Result::HeldElsewhere) {
        TellAlreadyRunning(
            QStringLiteral("Программа уже запущена с этой папкой данных:\r\n%1").arg(data));
        return false;
    }
    const QString store = SettingsStorePath();
    const QString storeFolder = QFileInfo(store).path();
    // A first run: the folder is made now so that the lock covers the store from its start.
    if (!QFileInfo(storeFolder).isDir())
        MakeSettingsStoreFolder();
    if (s.storeLock.lock(storeFolder) == FolderLock::Result::HeldElsewhere) {
        TellAlreadyRunning(
            QStringLiteral("Программа уже запущена с этим файлом настроек:\r\n%1").arg(store));
        return false;
    }
    return true;
}

QString ArgumentText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool HasSwitch(const QString& commandLine, const char* sw)
{
    return commandLine == QLatin1String(sw);
}

double ScreenLogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

bool DisplayTestPasses()
{
    auto& s = S();
    const double dpi = s.screenDpi ? s.screenDpi() : ScreenLogicalDpi();
    if (std::lround(dpi) == 96)
        return true;
    MsgBox(QStringLiteral("Установленный размер шрифта в системе не равен 96 dpi\r\n"
                          "установите в параметрах Windows обычный размер шрифта (96 dpi)"),
           vbInformation, QStringLiteral("Внимание"));
    return false;
}

void RunIsolated(const std::vector<StartupStep>& steps)
{
    for (const auto& step : steps)
        RunGuarded(step.name, step.run);
}

std::vector<StartupStep> StartupSteps()
{
    const Hooks& h = App().hooks;
    return {
        {"LoadSettings", [] { LoadMain(); LoadSettings(); }},
        {"InitSkinLists", h.InitSkinLists},
        {"InitCennicTypes", h.InitCennicTypes},
        {"InitConstructor", h.InitConstructor},
        {"ClearTemp", [] { ClearTemp(); RemoveStaleFiles(); }},
        {"ViewZakaz", h.ViewZakaz},
        {"LoadModuleTree", h.LoadModuleTree},
        {"LoadKlientList", h.LoadKlientList},
    };
}

void InitStartup()
{
    WatchSettingsStore();
    RunIsolated(StartupSteps());
}

void FinishStartup()
{
    if (Settings().ShowTips == 1)
        RunGuarded("ShowTips", App().hooks.ShowTips);
    // Nothing left from an earlier run may be taken as a command or read as a reply.
    SaveSetting(kApp, QStringLiteral("DDE"), QStringLiteral("InDDE"), QString());
    SaveSetting(kApp, QStringLiteral("DDE"), QStringLiteral("OutDDE"), QString());
}

Main& LoadMain()
{
    auto& s = S();
    if (!App().main) {
        s.ownedMain = std::make_unique<Main>();
        App().main = s.ownedMain.get();
        // Each subsystem puts the controls of its own tabs on the new window.
        for (const auto& build : App().hooks.BuildTabs)
            RunGuarded("BuildTabs", [&] { build(*App().main); });
    }
    Main& main = *App().main;
    if (!main.findChild<CloseGuard*>(QStringLiteral("CloseGuard"), Qt::FindDirectChildrenOnly)) {
        InstallCloseGuard(main);
        // A failing installation leaves the window without wheel scrolling and tray hiding.
        s.OldWndProc = InstallWindowProc(main);
    }
    return main;
}

void InstallCloseGuard(Main& main)
{
    main.installEventFilter(new CloseGuard(&main));
}

void RequestClose()
{
    if (App().main) {
        App().main->close();
        return;
    }
    // Before the main window exists: the end of the start-up carries the close out.
    S().closePending = true;
}

void MainFormUnload()
{
    auto& s = S();
    Main* main = App().main;
    // No mailbox command is taken from here on: what the shut-down saves stays saved.
    LongOperation closing;

    SaveSkladAtExit();
    s.Closing = -1;
    YieldOnce();
    if (main)
        main->hide();
    YieldOnce();
    // Every other window goes; the main window keeps its controls for SaveSettings.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        QPointer<QWidget> p(w);
        if (!p || p == main || !p->isWindow())
            continue;
        p->close();
        YieldOnce();
    }
    RunGuarded("SaveSettings", [] { SaveSettings(); });
    // "Exit" takes no command waiting in the mailbox: the windows are gone already.
    if (App().hooks.PollDDE)
        RunGuarded("PollDDE", [] { App().hooks.PollDDE(QStringLiteral("Exit")); });
    RunGuarded("RemoveTrayIcon", [] { RemoveTrayIcon(); });
    YieldOnce();
    if (s.OldWndProc && main) {
        RemoveWindowProc(*main);
        s.OldWndProc = false;
    }
    YieldOnce();
    if (s.endProgram)
        s.endProgram();
    else
        QCoreApplication::exit(0);
}

bool InstallCloseSignals()
{
    if (g_signalNotifier)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    g_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(g_signalNotifier, &QSocketNotifier::activated, [] {
        char buf[16];
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], buf, sizeof buf);
        // The session is ending: open boxes get the answer that changes nothing, and nobody
        // is asked again (what the shut-down has to say goes to standard error).
        SetDialogsUnattended(true);
        RequestClose();
    });
    struct sigaction sa {};
    sa.sa_handler = OnCloseSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    return true;
}

void RemoveCloseSignals()
{
    if (!g_signalNotifier)
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete g_signalNotifier;
    g_signalNotifier = nullptr;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

} // namespace vendaro
