#pragma once
// Message boxes, input boxes, the open-file choice and the colour choice, all through one
// door, so that a test can install a responder that records what was asked and answers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QFileInfo;
class QWidget;

namespace vendaro {

// Message box flags: one button set, plus one icon, plus one default button.
enum MsgBoxFlags : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
constexpr int kMsgBoxButtonsMask = 0x0F;
constexpr int kMsgBoxIconMask = 0x70;
constexpr int kMsgBoxDefaultMask = 0x300;

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The buttons of a button set in their order on the box; an unknown set gives OK alone.
std::vector<MsgBoxResult> MsgBoxButtons(int flags);
// The button that Enter presses: the default button if the set has it, else the first one.
MsgBoxResult MsgBoxDefault(int flags);
// What Esc or the window's close gives.
MsgBoxResult MsgBoxEscape(int flags);

// Shows a modal message box over the active window. "\r\n" and "\r" break lines; the text is
// shown as plain text. An empty title shows the application's name.
MsgBoxResult MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = QString());

// Writes a message to standard error, for whoever started the program from a terminal or a
// script: "<title>: " when a title is given, then the text with its line breaks as "\n".
void ToStandardError(const QString& text, const QString& title = QString());
// A message box whose title and text go to standard error too, once whether anybody is at the
// screen or not.
MsgBoxResult MsgBoxAndStandardError(const QString& text, int flags, const QString& title = QString());

// Shows an input box with OK and Cancel. Cancel gives the empty text; *cancelled tells it
// apart from an empty answer.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool* cancelled = nullptr);

// Filter pairs in the "Description|*.ext;*.ext2|..." form, in Qt's form
// ("Description (*.ext *.ext2)"); an incomplete last pair is dropped.
QStringList QtFileFilters(const QString& filter);

// The open-file choice: the chosen file's full path, or the empty text when cancelled.
// initialFile preselects a file (or a folder to start in).
QString OpenFileDialog(const QString& title, const QString& filter,
                       const QString& initialFile = QString());

// The name the file dialog's type column gives a file: "Папка", "Файл \"gif\"" and so on.
QString FileTypeName(const QFileInfo& info);

// A small box of its own (about, tips) shows no minimise and no maximise button, under any
// window manager.
void LeaveOutMinMaxButtons(QWidget& window);

// The colour choice, starting from a platform colour number; nothing when cancelled.
std::optional<int32_t> ChooseColour(int32_t initial, const QString& title = QString());

// Readies a modal dialog that is about to open: while a window that stays above the others is
// shown (the tips box, the about box, the wait window), the dialog stays above too, and once
// on screen it is raised above them and takes the keyboard focus.
void OpenAboveTopmost(QWidget* dialog);
// Runs `then` from the message loop once `window` is on screen: at once when it is shown
// already, else after its next show (the show event comes before the window is there).
void AfterShown(QWidget& window, std::function<void()> then);

// ---- Nobody at the screen ----

// From the first call on (a termination signal: the session is ending), every open dialog is
// closed with the answer that changes nothing (No, Cancel, no choice), and every later one is
// not shown: it gets that answer at once and its title and text go to standard error (as
// ToStandardError writes them). Off again only for tests.
void SetDialogsUnattended(bool on);
bool DialogsUnattended();
// The answer of a message box that nobody is there to click.
MsgBoxResult UnattendedAnswer(const QString& text, int flags, const QString& title);

// Counts a modal dialog for as long as it runs, so that a close of the main window that
// arrives meanwhile waits until it has gone.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
bool ModalDialogRunning();

// ---- Test responder ----

enum class DialogKind { MessageBox, InputBox, OpenFile, Colour };

// One call as it reached the dialogs.
struct DialogCall {
    DialogKind kind = DialogKind::MessageBox;
    QString text;          // message or prompt
    QString title;         // as given
    int flags = 0;         // message box flags as given
    int buttons = 0;       // flags & kMsgBoxButtonsMask
    int icon = 0;          // flags & kMsgBoxIconMask
    MsgBoxResult defaultButton = vbOK;
    QString defaultText;   // input box proposal
    QString filter;        // open-file filter as given
    QString initialFile;
    int32_t colour = 0;    // colour choice: the initial colour
};

// The answer given for a call. Helpers make the usual ones.
struct DialogAnswer {
    MsgBoxResult button = vbOK;
    bool cancelled = false;
    QString text;          // input box answer or chosen file
    int32_t colour = 0;

    static DialogAnswer press(MsgBoxResult b) { DialogAnswer a; a.button = b; return a; }
    static DialogAnswer type(const QString& t) { DialogAnswer a; a.text = t; return a; }
    static DialogAnswer file(const QString& path) { DialogAnswer a; a.text = path; return a; }
    static DialogAnswer pick(int32_t c) { DialogAnswer a; a.colour = c; return a; }
    static DialogAnswer cancel() { DialogAnswer a; a.cancelled = true; a.button = vbCancel; return a; }
};

// Records every call and answers from its queue, else from its callback, else as Enter
// would (message box: the default button; input box: the proposal) or as a cancel (file and
// colour choices). While one is installed no real dialog is shown.
class DialogResponder {
public:
    using Callback = std::function<DialogAnswer(const DialogCall&)>;

    DialogResponder() = default;
    ~DialogResponder();
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    void push(const DialogAnswer& a) { queue_.push_back(a); }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    const std::vector<DialogCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); queue_.clear(); }

    DialogAnswer respond(const DialogCall& call);

private:
    std::vector<DialogCall> calls_;
    std::deque<DialogAnswer> queue_;
    Callback callback_;
};

// Installs a responder (nullptr goes back to the real dialogs); gives the previous one.
DialogResponder* InstallDialogResponder(DialogResponder* responder);

// Installs a responder for a scope.
class ScopedDialogResponder : public DialogResponder {
public:
    ScopedDialogResponder() : previous_(InstallDialogResponder(this)) {}
    ~ScopedDialogResponder() { InstallDialogResponder(previous_); }

private:
    DialogResponder* previous_;
};

} // namespace vendaro
