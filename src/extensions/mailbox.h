#pragma once
// The command mailbox: another program of the user writes one command into "InDDE" of
// section "DDE" of the settings store and reads the reply from "OutDDE"; the program also
// writes its event notices there. A poll every 10 ms takes the command.
#include <QString>

#include "platform/settings_store.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace vendaro {

namespace mailbox {
inline const QString& kApp = kSettingsApp;
inline const QString kSection = QStringLiteral("DDE");
inline const QString kIn = QStringLiteral("InDDE");
inline const QString kOut = QStringLiteral("OutDDE");
inline const QString kDone = QStringLiteral("Завершено");
inline const QString kBadParameter = QStringLiteral("Неверный параметр");
inline const QString kFailed = QStringLiteral("Ошибка: ");
inline const QString kGetVersion = QStringLiteral("Get_Version");
inline const QString kExit = QStringLiteral("Exit");
} // namespace mailbox

// The part of a command that its subsystem does. The mailbox wraps it in the busy lock, the
// wait window and the yields that the command's protocol fixes:
//   Zakaz_Reset   lock, yield, body (ResetZakaz, ResetKlient), unlock
//   Price_Update  lock, wait window, yield, body (LoadPrice), wait window hidden, unlock
//   Price_Reset   body (ResetZakaz)
//   Sklad_Update  lock, wait window, body (warehouse grid emptied, redraw off, yield,
//                 LoadSklad, redraw on, repaint), wait window hidden, unlock
//   Sklad_Save    lock, wait window, yield, body (SaveSklad), wait window hidden, unlock
//   Sklad_Add     lock, wait window, yield, body (AddSklad, which hides the wait window
//                 itself), unlock
//   Sklad_Date    body (GetCalendar; a picked date into the warehouse date cell)
//   Klient_Update body (LoadKlientList, Combo3 = KlientKey, LoadKlientZakaz)
//   Book_Add      body (AddBook)
// A command whose body no subsystem has given yet is answered like an unknown one, since
// nothing is carried out.
using MailboxCommand = std::function<void()>;

// Gives the body of one of the commands above; false for any other word.
bool SetMailboxCommand(const QString& word, MailboxCommand body);
// Told by a body whose operation failed, with the message the operator was shown: the
// reply is "Ошибка: " and that message instead of "Завершено". An empty message, or a call
// outside a command, changes nothing.
void MailboxCommandFailed(const QString& message);
// The command words that take a body, in the order above.
std::vector<QString> MailboxCommandWords();

struct MailboxState {
    std::map<QString, MailboxCommand> commands;
    // A command is being carried out: no poll takes another one meanwhile.
    bool running = false;
    // What the running command's body reported as its failure.
    QString failure;
    // A command carried out whose reply or emptying has not reached the store yet. Only these
    // writes are tried again, never the command.
    struct Unfinished {
        StoredValue taken;
        QString reply;
        bool replyWritten = false;
    };
    std::optional<Unfinished> unfinished;
    // Direct calls that came while an operation ran; carried out by the first free poll.
    std::vector<QString> deferred;
    std::unique_ptr<QTimer> timer;
    ~MailboxState();
};

// One poll: unless start-up is still running, a command or an operation runs, or the event
// is "Exit", a waiting command is taken and carried out, its reply written into "OutDDE" and
// then "InDDE" emptied (only if it still holds that command); then a non-empty event text is
// written into "OutDDE".
void PollDDE(const QString& event = QString());

// Carries out one command and gives its reply. Called directly (not through the mailbox)
// while an operation or a command runs, the command waits for the first free poll and the
// empty text is given; its reply is dropped then.
QString ExecDDE(const QString& command);

// The reply to "Get_Version": major.minor.revision, plain decimal numbers.
QString ProgramVersion();
// Version text in that form: missing parts read 0, leading zeros go ("3.0.07" gives 3.0.7).
QString VersionReply(const QString& version);

// Empties "InDDE" in one statement only while it still holds `taken`, byte for byte.
enum class ClearResult { Cleared, Changed, Failed };
ClearResult ClearMailboxCommand(const StoredValue& taken);
inline ClearResult ClearMailboxCommand(const QString& taken)
{
    return ClearMailboxCommand(StoredValue::fromText(taken));
}

// Fills the program's mailbox hooks and starts the 10 ms poll (Timer2 of the main window).
void InstallMailbox();
void Timer2_Timer();

} // namespace vendaro
