#include "extensions/mailbox.h"

#include "platform/settings_store.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/frm_update.h"
#include "shell/main_window.h" // the start-up state holds the main window
#include "shell/program.h"
#include "shell/startup.h"
#include "version.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace vendaro {

namespace {

enum class Wait { None, ShownAndHidden, Shown };

struct Recipe {
    const char* word;
    bool lock;
    Wait wait;
    bool yieldFirst; // the message loop runs once before the body
};

const Recipe kRecipes[] = {
    {"Zakaz_Reset", true, Wait::None, true},
    {"Price_Update", true, Wait::ShownAndHidden, true},
    {"Price_Reset", false, Wait::None, false},
    {"Sklad_Update", true, Wait::ShownAndHidden, false},
    {"Sklad_Save", true, Wait::ShownAndHidden, true},
    {"Sklad_Add", true, Wait::Shown, true},
    {"Sklad_Date", false, Wait::None, false},
    {"Klient_Update", false, Wait::None, false},
    {"Book_Add", false, Wait::None, false},
};

const Recipe* recipeFor(const QString& word)
{
    for (const Recipe& r : kRecipes) {
        if (word == QLatin1String(r.word))
            return &r;
    }
    return nullptr;
}

MailboxState& state() { return App().state<MailboxState>(); }

// The two values, their names folded once. The poll and the notices never wait for a store
// that another program holds: a busy store is tried again at the next tick.
const SettingAddress& inEntry()
{
    static const SettingAddress entry(mailbox::kApp, mailbox::kSection, mailbox::kIn);
    return entry;
}

const SettingAddress& outEntry()
{
    static const SettingAddress entry(mailbox::kApp, mailbox::kSection, mailbox::kOut);
    return entry;
}

bool startupRunning() { return App().state<StartupState>().Starting != 0; }

// The command's steps; the caller has made sure that nothing else runs.
QString carryOut(const QString& command)
{
    MailboxState& st = state();
    QString reply;
    {
        // A close of the main window waits until the command has finished.
        LongOperation operation;
        struct Running {
            bool& flag;
            explicit Running(bool& f) : flag(f) { flag = true; }
            ~Running() { flag = false; }
        } running(st.running);
        const Recipe* recipe = recipeFor(command);
        const auto body = recipe ? st.commands.find(command) : st.commands.end();
        if (command == mailbox::kGetVersion) {
            reply = ProgramVersion();
        } else if (body == st.commands.end() || !body->second) {
            reply = mailbox::kBadParameter;
        } else {
            if (recipe->lock)
                LockMain();
            if (recipe->wait != Wait::None)
                ShowUpdate();
            if (recipe->yieldFirst)
                YieldOnce();
            st.failure.clear();
            body->second();
            if (recipe->wait == Wait::ShownAndHidden)
                HideUpdate();
            if (recipe->lock)
                UnlockMain();
            reply = st.failure.isEmpty() ? mailbox::kDone : mailbox::kFailed + st.failure;
            st.failure.clear();
        }
        YieldOnce();
    }
    return reply;
}

bool mayTakeCommand() { return !startupRunning() && !state().running && !LongOperationRunning(); }

// The writes that end a command: the reply, then the emptying. What fails stays for the next
// poll; the command itself is never carried out again.
void finishUnfinished()
{
    MailboxState& st = state();
    if (!st.unfinished)
        return;
    auto& u = *st.unfinished;
    if (!u.replyWritten) {
        if (!SaveSetting(outEntry(), u.reply, StoreWait::Never))
            return;
        u.replyWritten = true;
    }
    if (ClearMailboxCommand(u.taken) == ClearResult::Failed)
        return;
    st.unfinished.reset();
}

void runDeferred()
{
    MailboxState& st = state();
    while (!st.deferred.empty() && mayTakeCommand()) {
        const QString command = st.deferred.front();
        st.deferred.erase(st.deferred.begin());
        carryOut(command);
    }
}

} // namespace

MailboxState::~MailboxState() = default;

void MailboxCommandFailed(const QString& message)
{
    if (state().running)
        state().failure = message;
}

bool SetMailboxCommand(const QString& word, MailboxCommand body)
{
    if (!recipeFor(word))
        return false;
    state().commands[word] = std::move(body);
    return true;
}

std::vector<QString> MailboxCommandWords()
{
    std::vector<QString> words;
    for (const Recipe& r : kRecipes)
        words.push_back(QString::fromLatin1(r.word));
    return words;
}

QString VersionReply(const QString& version)
{
    QStringList parts = version.split('.');
    while (parts.size() < 3)
        parts.push_back(QStringLiteral("0"));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers.push_back(QString::number(parts[i].trimmed().toLongLong()));
    return numbers.join('.');
}

QString ProgramVersion() { return VersionReply(QStringLiteral(VENDARO_VERSION)); }

ClearResult ClearMailboxCommand(const StoredValue& taken)
{
    switch (ReplaceSettingIf(inEntry(), taken, QString(), StoreWait::Never)) {
    case ReplaceResult::Replaced:
        return ClearResult::Cleared;
    case ReplaceResult::Changed:
        return ClearResult::Changed;
    case ReplaceResult::Failed:
        break;
    }
    return ClearResult::Failed;
}

void PollDDE(const QString& event)
{
    MailboxState& st = state();
    // At exit the windows are gone: a waiting command is left for the next start, which
    // discards it.
    if (event != mailbox::kExit && mayTakeCommand()) {
        finishUnfinished();
        if (!st.unfinished) {
            runDeferred();
            if (mayTakeCommand()) {
                const StoredValue command = ReadSetting(inEntry(), StoreWait::Never);
                if (!command.isEmpty()) {
                    st.unfinished = MailboxState::Unfinished{command, {}, false};
                    // A value that is no command text is answered, never carried out: its
                    // repaired text could spell a command.
                    st.unfinished->reply =
                        command.isText() ? carryOut(command.text) : mailbox::kBadParameter;
                    finishUnfinished();
                }
            }
        }
    }
    // A notice the store cannot take at once is skipped: the window never waits for it.
    if (!event.isEmpty())
        SaveSetting(outEntry(), event, StoreWait::Never);
}

QString ExecDDE(const QString& command)
{
    if (!mayTakeCommand()) {
        auto& deferred = state().deferred;
        if (std::find(deferred.begin(), deferred.end(), command) == deferred.end())
            deferred.push_back(command);
        return QString();
    }
    return carryOut(command);
}

void Timer2_Timer() { PollDDE(QString()); }

void InstallMailbox()
{
    App().hooks.PollDDE = [](const QString& event) { PollDDE(event); };
    App().hooks.ExecDDE = [](const QString& command) { return ExecDDE(command); };
    MailboxState& st = state();
    if (!st.timer) {
        st.timer = std::make_unique<QTimer>();
        // A coarse timer can fire twice at once.
        st.timer->setTimerType(Qt::PreciseTimer);
        st.timer->setInterval(10);
        QObject::connect(st.timer.get(), &QTimer::timeout, [] { Timer2_Timer(); });
    }
    st.timer->start();
}

} // namespace vendaro
