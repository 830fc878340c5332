/*
 * Runs script files one at a time in a JavaScript engine, under file rights and limits on time and
 * memory. Command() reads the file, sets the rights, evaluates under one Watchdog and reads the
 * result under a second, then destroys the objects the script created. Impl holds the state of the
 * run and is also the context through which the built-ins and created objects check paths and
 * raise script errors. The engine lives as long as MacroEngine, so globals left by one script are
 * still there for the next.
 */
#include "platform/macro_engine.h"

#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/macro_objects.h"
#include "platform/macro_sandbox.h"
#include "platform/settings_store.h"
#include "platform/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcMacro, "vendaro.macro")

namespace vendaro {

namespace {

const QString& kApp = kSettingsApp;
const QString kSection = QStringLiteral("Setting");
constexpr int kLogLines = 10000;

// The program's resident memory in bytes; 0 when it cannot be read.
qint64 ResidentBytes()
{
    char buf[128];
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    // read() adds no terminator, and sscanf needs one; asking for one byte less than the buffer
    // leaves room for it.
    buf[n] = '\0';
    long long size = 0, resident = 0;
    // The first two fields are the total and the resident size, both in pages: 2560 resident pages
    // of 4096 bytes give 10485760 bytes.
    if (std::sscanf(buf, "%lld %lld", &size, &resident) != 2)
        return 0;
    return qint64(resident) * qint64(::sysconf(_SC_PAGESIZE));
}

// Stops a runaway script: after the limit (less the time spent waiting for the operator), or
// once the program has grown by more than the memory limit since the start, the engine is
// interrupted from this thread, which QJSEngine allows.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;
    enum class Reason { None, Time, Memory };

    Watchdog(QJSEngine* js, std::chrono::milliseconds limit, qint64 memoryLimit)
        : js_(js), deadline_(Clock::now() + limit), memoryLimit_(memoryLimit),
          baseline_(ResidentBytes())
    {
        // Started in the body, when the other members are all initialised, since loop() reads them
        // at once.
        thread_ = std::thread([this] { loop(); });
    }
    // stop_ is set under the mutex so that loop() cannot miss it between its test and its wait.
    // After the join nothing can interrupt the engine any more, which Command() relies on when it
    // clears the interruption.
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // Pauses nest: only the first one notes the time. The thread is not woken; it sees the pause
    // at its next poll.
    void pause()
    {
        std::lock_guard lock(m_);
        if (paused_++ == 0)
            pausedAt_ = Clock::now();
    }
    void resume()
    {
        {
            std::lock_guard lock(m_);
            if (paused_ == 0 || --paused_ > 0)
                return;
            // The whole pause is added to the deadline: with 30 s allowed, a pause from second 10
            // to second 25 moves the deadline to second 45.
            deadline_ += Clock::now() - pausedAt_;
        }
        // During a pause loop() waits without a timeout, so without this call it would go on
        // sleeping and watch nothing.
        cv_.notify_all();
    }
    Reason fired() const
    {
        std::lock_guard lock(m_);
        return fired_;
    }

private:
    // Memory can grow by gigabytes a second: it is looked at often.
    static constexpr std::chrono::milliseconds kPoll{10};

    // Holds the mutex except while waiting, and ends after the first firing, so a run has one
    // reason at most. The time is tested before the memory: when both limits are passed, Time is
    // reported.
    void loop()
    {
        std::unique_lock lock(m_);
        while (!stop_) {
            if (paused_ > 0) {
                cv_.wait(lock);
                continue;
            }
            const auto now = Clock::now();
            if (now >= deadline_) {
                fire(Reason::Time);
                return;
            }
            // A baseline of 0 means the memory could not be read at the start, and the memory
            // limit is then off. A later failed reading also gives 0, which makes the difference
            // negative and fires nothing.
            if (baseline_ > 0 && ResidentBytes() - baseline_ > memoryLimit_) {
                fire(Reason::Memory);
                return;
            }
            cv_.wait_until(lock, std::min(deadline_, now + kPoll));
        }
    }
    // Called with the mutex held, so fired() cannot return before both the reason and the
    // interruption are set.
    void fire(Reason why)
    {
        fired_ = why;
        js_->setInterrupted(true);
    }

    QJSEngine* js_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    Clock::time_point deadline_;
    Clock::time_point pausedAt_;
    const qint64 memoryLimit_;
    const qint64 baseline_;
    int paused_ = 0;
    bool stop_ = false;
    Reason fired_ = Reason::None;
    std::thread thread_;
};

// One frame of an exception's stack trace: "function:line:column:file".
int StackLine(const QStringList& stack)
{
    if (stack.isEmpty())
        return 0;
    // The frame "run:12:5:a.js" gives 12; a line that is not a number gives 0, which callers take
    // as unknown.
    const QStringList parts = stack.first().split(QLatin1Char(':'));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// A thrown plain value gives its own text, Error("x") gives "x" and TypeError("x") gives
// "TypeError: x". Reading these can run script code, so call it only under a watchdog.
QString ErrorText(const QJSValue& error)
{
    if (!error.isError())
        return error.toString();
    const QString name = error.property(QStringLiteral("name")).toString();
    const QString message = error.property(QStringLiteral("message")).toString();
    return name == QLatin1String("Error") ? message : name + QStringLiteral(": ") + message;
}

// A script's result as plain data: the wrappers it holds are released with the run.
QVariant PlainData(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = PlainData(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = v.toList();
        for (QVariant& item : list)
            item = PlainData(item);
        return list;
    }
    default:
        // A pointer to a QObject becomes an empty value, at any depth of maps and lists, because
        // releaseCreated() would leave it dangling.
        return v.metaType().flags() & QMetaType::PointerToQObject ? QVariant() : v;
    }
}

QString Megabytes(qint64 bytes)
{
    // Whole gigabytes are shown as such: 2147483648 gives 2 ГБ, while 1610612736 gives 1536 МБ.
    return bytes % (qint64(1) << 30) == 0
               ? QStringLiteral("%1 ГБ").arg(bytes >> 30)
               : QStringLiteral("%1 МБ").arg(bytes >> 20);
}

} // namespace

// The built-ins of every script. Its invokables are handed to the global object one by one;
// the object itself is not reachable from a script.
class MacroHost : public QObject {
    Q_OBJECT
public:
    explicit MacroHost(MacroEngine::Impl* engine) : engine_(engine) {}

    Q_INVOKABLE QObject* CreateObject(const QString& progId);
    Q_INVOKABLE int MsgBox(const QJSValue& text, const QJSValue& flags = QJSValue(),
                           const QJSValue& title = QJSValue());
    Q_INVOKABLE void Log(const QJSValue& text);
    Q_INVOKABLE bool FileExists(const QString& path);
    Q_INVOKABLE bool FileCopy(const QString& from, const QString& to);
    Q_INVOKABLE bool Kill(const QString& path);
    Q_INVOKABLE QString appPath() const;

private:
    MacroEngine::Impl* engine_;
};

struct MacroEngine::Impl : macro::Context {
    // Not cleared between runs: it gathers the lines of successive scripts, up to kLogLines.
    QStringList log;
    QString file; // the script being run
    std::chrono::milliseconds limit{0};
    // Set only while the script is being evaluated; when null, waitingForOperator() just makes the
    // call.
    Watchdog* dog = nullptr;
    bool running = false;
    // The rights of the run, canonical: writable files, and folders with a trailing "/";
    // working copies by the canonical name they stand for.
    QStringList writable;
    QHash<QString, QString> copies;
    // Guarded pointers: an object already deleted elsewhere reads as null and is not deleted
    // twice.
    std::vector<QPointer<macro::HostObject>> created;
    MacroHost host{this};
    // Last, so that it goes first: it deletes the script-owned wrappers, which use the rest.
    QJSEngine jsEngine;

    QJSEngine* js() override { return &jsEngine; }
    // Returns the file to use, or an empty string once the script error has been raised, so
    // callers must stop on empty. A name that has a working copy is replaced by that copy here,
    // and reads and writes thus both go to it.
    QString confine(const QString& path, const QString& what) override
    {
        const QString full = macro::ConfinedPath(ApplicationFolder(), path);
        if (full.isEmpty())
            fail(QStringLiteral("%1: путь вне папки программы: %2").arg(what, path));
        return copies.value(full, full);
    }
    QString confineWrite(const QString& path, const QString& what) override
    {
        const QString full = confine(path, what);
        if (full.isEmpty())
            return full;
        // The right is tested on the name after the working copy has replaced it, so the copy
        // itself must be writable. The trailing slash keeps neighbours apart: "/app/out/" covers
        // "/app/out/a.txt" but not "/app/outer/a.txt". A file entry must match exactly.
        for (const QString& w : writable)
            if (w.endsWith(QLatin1Char('/')) ? full.startsWith(w) : full == w)
                return full;
        fail(QStringLiteral("%1: этому скрипту не разрешено менять файл %2").arg(what, path));
        return QString();
    }
    // Replaces the rights of the previous run entirely. Entries that do not resolve inside the
    // program's folder are dropped without an error, and so is a working copy when either of its
    // names does not.
    void setRights(const MacroRights& rights)
    {
        const QString root = ApplicationFolder();
        writable.clear();
        for (const QString& w : rights.writable) {
            const QString full = macro::ConfinedPath(root, w);
            if (full.isEmpty())
                continue;
            // The slash is looked for in the entry as given and put back if the canonical path
            // lacks it; without it a folder would be matched as a single file.
            const bool folder = w.endsWith(QLatin1Char('/'));
            writable << (folder && !full.endsWith(QLatin1Char('/')) ? full + QLatin1Char('/') : full);
        }
        copies.clear();
        for (auto it = rights.workingCopies.begin(); it != rights.workingCopies.end(); ++it) {
            const QString from = macro::ConfinedPath(root, it.key());
            const QString to = macro::ConfinedPath(root, it.value());
            if (!from.isEmpty() && !to.isEmpty())
                copies.insert(from, to);
        }
    }
    // Only marks the exception in the engine: the C++ code goes on, and must return to the script
    // for it to take effect.
    void fail(const QString& message) override { jsEngine.throwError(QJSValue::GenericError, message); }

    // Empties the list, so calling it again, as the destructor does after a finished run, does
    // nothing.
    void releaseCreated()
    {
        for (auto& o : created) {
            if (o) {
                o->release();
                delete o.data();
            }
        }
        created.clear();
    }

    // The time f takes is not charged to the script. F must return a value.
    template <class F> auto waitingForOperator(F&& f)
    {
        if (dog)
            dog->pause();
        auto r = f();
        if (dog)
            dog->resume();
        return r;
    }
};

QObject* MacroHost::CreateObject(const QString& progId)
{
    macro::HostObject* o = nullptr;
    // Spaces around the name and its case do not matter: " excel.application " works too.
    const QString id = progId.trimmed();
    if (id.compare(QLatin1String("Zelcor.VDBEngine"), Qt::CaseInsensitive) == 0)
        o = new macro::VdbObject(engine_);
    else if (id.compare(QLatin1String("Excel.Application"), Qt::CaseInsensitive) == 0)
        o = new macro::ExcelObject(engine_);
    if (!o) {
        engine_->fail(QStringLiteral("CreateObject: объект \"%1\" недоступен").arg(progId));
        return nullptr;
    }
    // The engine keeps it to the end of the run, so that a wrapper dropped by the script
    // does not close a workbook that other wrappers still use.
    QJSEngine::setObjectOwnership(o, QJSEngine::CppOwnership);
    engine_->created.push_back(o);
    return o;
}

int MacroHost::MsgBox(const QJSValue& text, const QJSValue& flags, const QJSValue& title)
{
    const QString t = text.isUndefined() ? QString() : text.toString();
    const int f = flags.isNumber() ? flags.toInt() : 0;
    const QString caption = title.isUndefined() ? QString() : title.toString();
    // The namespace is spelled out because the plain name would find this method itself.
    return engine_->waitingForOperator([&] { return int(vendaro::MsgBox(t, f, caption)); });
}

void MacroHost::Log(const QJSValue& text)
{
    const QString line = text.toString();
    // A script that logs in a loop until it is stopped must not take all the memory.
    if (engine_->log.size() >= kLogLines)
        engine_->log.removeFirst();
    engine_->log.append(line);
    qCInfo(lcMacro).noquote() << QFileInfo(engine_->file).fileName() << line;
}

// A path outside the program's folder raises a script error rather than just giving false.
bool MacroHost::FileExists(const QString& path)
{
    const QString full = engine_->confine(path, QStringLiteral("FileExists"));
    return !full.isEmpty() && QFileInfo::exists(full);
}

bool MacroHost::FileCopy(const QString& from, const QString& to)
{
    const QString source = engine_->confine(from, QStringLiteral("FileCopy"));
    // Stops here so that the error already raised for the source is not followed by a second one
    // for the target. The source needs only to be confined, the target must also be writable.
    if (source.isEmpty())
        return false;
    const QString target = engine_->confineWrite(to, QStringLiteral("FileCopy"));
    return !target.isEmpty() && CopyFileWhole(source, target);
}

bool MacroHost::Kill(const QString& path)
{
    const QString full = engine_->confineWrite(path, QStringLiteral("Kill"));
    return !full.isEmpty() && macro::DeleteFile(full);
}

// Ends in a slash, so a script can write AppPath + "a.txt".
QString MacroHost::appPath() const
{
    QString folder = ApplicationFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString MacroOutcome::report() const
{
    QString text = error;
    if (!file.isEmpty()) {
        text += QStringLiteral("\r\n") + QStringLiteral("Файл: ") + file;
        if (line > 0)
            text += QStringLiteral(", строка %1").arg(line);
    }
    return text;
}

// The trailing slash makes this a folder entry in setRights(): everything under the program's
// folder is writable.
MacroRights MacroRights::ApplicationFolder() { return MacroRights{{QStringLiteral("./")}, {}}; }

std::chrono::milliseconds ConfiguredMacroTimeLimit()
{
    return SettingSeconds(kApp, kSection, kSettingMacroTimeLimit, kDefaultMacroTimeLimitSeconds);
}

MacroEngine::MacroEngine() : d(std::make_unique<Impl>())
{
    QJSValue global = d->jsEngine.globalObject();
    const QJSValue host = d->jsEngine.newQObject(&d->host);
    // The host is a member of Impl; without this the garbage collector could take it for its own
    // and delete it.
    QJSEngine::setObjectOwnership(&d->host, QJSEngine::CppOwnership);
    for (const char* name : {"CreateObject", "MsgBox", "Log", "FileExists", "FileCopy", "Kill"})
        global.setProperty(QLatin1String(name), host.property(QLatin1String(name)));
    // AppPath reads like a value and is asked anew at every use.
    const QJSValue define = d->jsEngine.evaluate(QStringLiteral(
        "(function (g, f) { Object.defineProperty(g, 'AppPath', "
        "{ get: function () { return f(); }, enumerable: true }); })"));
    // The function is passed as an argument, so appPath does not become a global. With no setter
    // and not configurable, AppPath can be neither assigned nor redefined by a script.
    define.call({global, host.property(QStringLiteral("appPath"))});
}

// The created objects go first, while the engine and the context they were given still exist.
MacroEngine::~MacroEngine() { d->releaseCreated(); }

// The caller keeps ownership, and the object must stay alive as long as scripts may use it. It
// remains a global for later runs; the same name again replaces it.
void MacroEngine::addobject(QObject* object, const QString& name)
{
    if (!object || name.isEmpty())
        return;
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    d->jsEngine.globalObject().setProperty(name, d->jsEngine.newQObject(object));
}

void MacroEngine::setTimeLimit(std::chrono::milliseconds limit) { d->limit = limit; }

QStringList MacroEngine::log() const { return d->log; }

MacroOutcome MacroEngine::Command(const QString& path, const MacroRights& rights)
{
    MacroOutcome out;
    out.file = path;
    // A nested run would overwrite the rights, the file and the watchdog pointer of the outer one.
    if (d->running) {
        out.error = QStringLiteral("Скрипт уже выполняется");
        return out;
    }
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("Не удалось прочитать скрипт");
        return out;
    }
    const QString source = QString::fromUtf8(f.readAll());
    f.close();

    // A limit of zero or less means the configured one, read afresh at each run.
    const auto limit = d->limit.count() > 0 ? d->limit : ConfiguredMacroTimeLimit();
    QStringList stack;
    QJSValue result;
    Watchdog::Reason stopped = Watchdog::Reason::None;
    d->running = true;
    d->file = path;
    d->setRights(rights);
    {
        Watchdog dog(&d->jsEngine, limit, kMacroMemoryLimit);
        d->dog = &dog;
        // The stack is filled only when an exception leaves the script, which tells "throw 5" from
        // a script whose result is 5.
        result = d->jsEngine.evaluate(source, path, 1, &stack);
        d->dog = nullptr;
        // A stopped script may still throw a value of its own from a catch block.
        if (result.isError() || !stack.isEmpty())
            stopped = dog.fired();
    }
    // The watchdog's thread has been joined, so the flag cannot be set again after this. It may be
    // set even when the script finished, if the limit passed at the last moment; left so, it would
    // break the reading of the result below.
    d->jsEngine.setInterrupted(false);

    if (stopped == Watchdog::Reason::None) {
        // A thrown value's text, or the result, may be script code that never ends: it is
        // read under a watchdog of its own.
        Watchdog dog(&d->jsEngine, kMacroResultTimeLimit, kMacroMemoryLimit);
        if (!stack.isEmpty()) {
            out.error = ErrorText(result);
            out.line = StackLine(stack);
            if (out.line <= 0)
                out.line = result.property(QStringLiteral("lineNumber")).toInt();
        } else {
            // Must come before releaseCreated(), while the objects the result may refer to are
            // still alive.
            out.value = PlainData(result.toVariant());
        }
        if (dog.fired() != Watchdog::Reason::None) {
            out.error = stack.isEmpty()
                            ? QStringLiteral("Скрипт остановлен: его результат не удалось прочитать")
                            : QStringLiteral("Скрипт остановлен: текст его ошибки не удалось прочитать");
            // A value read under an interruption may be incomplete, so it is dropped.
            out.value = QVariant();
        }
    }
    d->jsEngine.setInterrupted(false);
    d->releaseCreated();
    d->jsEngine.collectGarbage();
    d->running = false;

    // For a stopped script the line is where the interruption caught it. The limit is shown in
    // seconds: 1500 ms gives 1.5.
    switch (stopped) {
    case Watchdog::Reason::Time:
        out.timedOut = true;
        out.error = QStringLiteral("Скрипт остановлен: он выполнялся дольше %1 с")
                        .arg(QString::number(double(limit.count()) / 1000.0));
        out.line = StackLine(stack);
        return out;
    case Watchdog::Reason::Memory:
        out.outOfMemory = true;
        out.error = QStringLiteral("Скрипт остановлен: программа заняла больше %1 памяти")
                        .arg(Megabytes(kMacroMemoryLimit));
        out.line = StackLine(stack);
        return out;
    case Watchdog::Reason::None:
        break;
    }
    // Both tests are needed: a script that throws an empty string leaves no error text but has a
    // stack, and a result that could not be read leaves an error without a stack.
    out.done = stack.isEmpty() && out.error.isEmpty();
    return out;
}

} // namespace vendaro

#include "macro_engine.moc"
