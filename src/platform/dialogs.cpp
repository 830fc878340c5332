/*
 * Asks the user through modal Qt dialogs and gives back plain results. MsgBox, InputBox,
 * OpenFileDialog and ChooseColour test the same things in the same order: g_unattended, which
 * answers at once as a cancel would; then g_responder, which gets a DialogCall and supplies the
 * answer; last the real dialog, run inside a ModalScope that ModalDialogRunning counts. The three
 * globals behind this have no lock, so the functions belong on the GUI thread. A change to what a
 * dialog reports has to be made on all three paths, or they drift apart.
 */
#include "platform/dialogs.h"

#include "platform/textnum.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>

#include <cstdio>

namespace vendaro {

namespace {

// Used for real boxes and standard error; a responder gets the title as the caller gave it, so an
// empty one stays empty there.
QString shownTitle(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Not owned. Null means real dialogs; ~DialogResponder clears it if the dying object is still
// installed.
DialogResponder* g_responder = nullptr;
// Tested before g_responder, so while it is on a responder is not asked and records no call.
bool g_unattended = false;
// A count, not a flag, because dialogs nest: a box opened from an input box makes it 2, and
// closing the box leaves 1, still running.
int g_modalDepth = 0;

// Qt's Russian translation has no file type names: the dialog's type column names them here.
class RussianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override { return FileTypeName(info); }
};

QWidget* dialogParent()
{
    // The running modal dialog comes first, so that a second dialog stacks on it and not on the
    // window it blocks. The result is null when the application has no active window.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QString lineBreaks(QString text)
{
    // Pairs go first: "a\r\nb" becomes "a\nb". With the lone "\r" replaced first, the same text
    // would get an empty line in the middle.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString buttonText(MsgBoxResult r)
{
    switch (r) {
    case vbOK: return QStringLiteral("ОК");
    case vbCancel: return QStringLiteral("Отмена");
    case vbAbort: return QStringLiteral("Прервать");
    case vbRetry: return QStringLiteral("Повтор");
    case vbIgnore: return QStringLiteral("Пропустить");
    case vbYes: return QStringLiteral("Да");
    case vbNo: return QStringLiteral("Нет");
    }
    return QString();
}

// Roles that keep the buttons in their old order under the usual button-box layouts.
QMessageBox::ButtonRole buttonRole(MsgBoxResult r)
{
    // Abort, Retry and Ignore share one role, so their order rests on the order in which MsgBox
    // adds them.
    switch (r) {
    case vbOK: return QMessageBox::AcceptRole;
    case vbCancel: return QMessageBox::RejectRole;
    case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon boxIcon(int flags)
{
    // The masked value is compared whole, not bit by bit: vbExclamation is 48 = 16 + 32 and would
    // also pass a test for the vbCritical or vbQuestion bit.
    switch (flags & kMsgBoxIconMask) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

DialogCall makeCall(DialogKind kind, const QString& text, const QString& title)
{
    DialogCall c;
    c.kind = kind;
    c.text = text;
    c.title = title;
    return c;
}

// Splits the flags so that a test can check the parts. Flags 4 + 32 + 256 = 292 give buttons 4
// (vbYesNo), icon 32 (vbQuestion) and default button vbNo, the second of the set.
DialogCall messageCall(const QString& text, int flags, const QString& title)
{
    DialogCall c = makeCall(DialogKind::MessageBox, text, title);
    c.flags = flags;
    c.buttons = flags & kMsgBoxButtonsMask;
    c.icon = flags & kMsgBoxIconMask;
    c.defaultButton = MsgBoxDefault(flags);
    return c;
}

// Plain-text labels: a prompt that happens to look like markup is shown as written.
void plainLabels(QWidget* w)
{
    // findChildren sees just the labels that exist now, so this has to run after the dialog's
    // label text is set.
    for (QLabel* l : w->findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
}

bool TopmostShown(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// A one-shot filter that waits for the window's show event. It is the window's child, so it goes
// with a window that is never shown.
class ShownHook : public QObject {
public:
    ShownHook(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Taken off at once, because deleteLater leaves the hook alive for a while and a
            // second show would run the callback again.
            watched->removeEventFilter(this);
            // The timer gets its own copy of the callback, which outlives the hook, and the window
            // as context, so that nothing runs once the window is destroyed.
            QTimer::singleShot(0, watched, then_);
            // The hook is still inside its own eventFilter here, so a plain delete would destroy
            // the object that is running.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void OpenAboveTopmost(QWidget* dialog)
{
    if (!dialog || !TopmostShown(dialog))
        return;
    // Has to happen before the dialog opens: changing window flags hides a widget that is already
    // visible.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    AfterShown(*dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
}

void AfterShown(QWidget& window, std::function<void()> then)
{
    if (window.isVisible())
        QTimer::singleShot(0, &window, std::move(then));
    else
        new ShownHook(&window, std::move(then));
}

// The order counts twice: MsgBox adds the buttons in it and MsgBoxDefault indexes into it.
std::vector<MsgBoxResult> MsgBoxButtons(int flags)
{
    switch (flags & kMsgBoxButtonsMask) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

MsgBoxResult MsgBoxDefault(int flags)
{
    const auto buttons = MsgBoxButtons(flags);
    // vbDefaultButton3 is 512, and 512 >> 8 = 2. On a vbYesNo box, with two buttons, index 2 is
    // out of range and the first button, vbYes, is the default.
    const size_t index = size_t((flags & kMsgBoxDefaultMask) >> 8);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MsgBoxResult MsgBoxEscape(int flags)
{
    // Each result must be one of the buttons MsgBoxButtons gives for the same set, else MsgBox
    // would find no button to tie to Esc. Keep the two switches in step.
    switch (flags & kMsgBoxButtonsMask) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbOK;
    }
}

void SetDialogsUnattended(bool on)
{
    // Set before the loop, so that a dialog opened in reaction to a rejected one is already
    // answered without being shown.
    g_unattended = on;
    if (!on)
        return;
    // Rejecting gives each its no-change answer: Esc's button, no text, no choice.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    }
}

bool DialogsUnattended() { return g_unattended; }

MsgBoxResult UnattendedAnswer(const QString& text, int flags, const QString& title)
{
    ToStandardError(text, shownTitle(title));
    return MsgBoxEscape(flags);
}

void ToStandardError(const QString& text, const QString& title)
{
    // The parentheses keep the text out of the condition's last branch; without them an empty
    // title would lose the text as well.
    const QString line = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + lineBreaks(text);
    // The message is an argument, not the format, so a percent sign in it prints as it stands.
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

MsgBoxResult MsgBoxAndStandardError(const QString& text, int flags, const QString& title)
{
    // A box nobody is there to answer writes its text there itself.
    if (!g_unattended)
        ToStandardError(text, shownTitle(title));
    // MsgBox blocks until somebody answers, so the text is written before it opens. With a
    // responder installed the text is written too.
    return MsgBox(text, flags, title);
}

// Tied to a scope so that early returns lower the count as well.
ModalScope::ModalScope() { ++g_modalDepth; }
ModalScope::~ModalScope() { --g_modalDepth; }
bool ModalDialogRunning() { return g_modalDepth > 0; }

DialogResponder::~DialogResponder()
{
    // A ScopedDialogResponder has put the previous responder back by the time this base destructor
    // runs; the test keeps that one installed.
    if (g_responder == this)
        g_responder = nullptr;
}

DialogResponder* InstallDialogResponder(DialogResponder* responder)
{
    DialogResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

DialogAnswer DialogResponder::respond(const DialogCall& call)
{
    // Recorded before the answer is worked out, so a callback that looks at calls() finds the
    // current call last.
    calls_.push_back(call);
    if (!queue_.empty()) {
        DialogAnswer a = queue_.front();
        queue_.pop_front();
        return a;
    }
    if (callback_)
        return callback_(call);
    switch (call.kind) {
    case DialogKind::MessageBox: return DialogAnswer::press(call.defaultButton);
    case DialogKind::InputBox: return DialogAnswer::type(call.defaultText);
    default: return DialogAnswer::cancel();
    }
}

MsgBoxResult MsgBox(const QString& text, int flags, const QString& title)
{
    if (g_unattended)
        return UnattendedAnswer(text, flags, title);
    if (g_responder) {
        const DialogAnswer a = g_responder->respond(messageCall(text, flags, title));
        // The escape button is worked out from the flags because DialogAnswer::cancel() carries
        // vbCancel, which a Yes/No box does not have; a cancel there gives vbNo.
        return a.cancelled ? MsgBoxEscape(flags) : a.button;
    }

    QMessageBox box(dialogParent());
    box.setWindowTitle(shownTitle(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(lineBreaks(text));
    box.setIcon(boxIcon(flags));
    const MsgBoxResult def = MsgBoxDefault(flags);
    const MsgBoxResult esc = MsgBoxEscape(flags);
    std::vector<std::pair<QAbstractButton*, MsgBoxResult>> shown;
    for (MsgBoxResult r : MsgBoxButtons(flags)) {
        QPushButton* b = box.addButton(buttonText(r), buttonRole(r));
        shown.emplace_back(b, r);
        if (r == def)
            box.setDefaultButton(b);
        if (r == esc)
            box.setEscapeButton(b);
    }
    OpenAboveTopmost(&box);
    {
        ModalScope modal;
        box.exec();
    }
    for (const auto& [button, result] : shown) {
        if (button == box.clickedButton())
            return result;
    }
    // Reached when the box ended without a clicked button, as when SetDialogsUnattended rejects
    // it.
    return esc;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled)
{
    // Cleared first, so that the paths with an answer need not touch it; an empty answer then
    // comes back with false.
    if (cancelled)
        *cancelled = false;
    if (g_unattended) {
        ToStandardError(prompt, shownTitle(title));
        if (cancelled)
            *cancelled = true;
        return QString();
    }
    if (g_responder) {
        DialogCall c = makeCall(DialogKind::InputBox, prompt, title);
        c.defaultText = defaultText;
        const DialogAnswer a = g_responder->respond(c);
        if (a.cancelled) {
            if (cancelled)
                *cancelled = true;
            return QString();
        }
        return a.text;
    }

    QInputDialog dlg(dialogParent());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(shownTitle(title));
    dlg.setLabelText(lineBreaks(prompt));
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("ОК"));
    dlg.setCancelButtonText(QStringLiteral("Отмена"));
    plainLabels(&dlg);
    OpenAboveTopmost(&dlg);
    int result;
    {
        ModalScope modal;
        result = dlg.exec();
    }
    if (result != QDialog::Accepted) {
        if (cancelled)
            *cancelled = true;
        return QString();
    }
    return dlg.textValue();
}

QStringList QtFileFilters(const QString& filter)
{
    // "Images|*.gif; *.jpg|All|*.*|x" splits into five parts and gives "Images (*.gif *.jpg)" and
    // "All (*.*)"; the fifth part has no partner and ends the loop.
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // SkipEmptyParts drops parts with nothing in them, but one made of spaces becomes empty
        // only when trimmed. A pair left without patterns is passed over.
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString joined = patterns.join(u' ');
        out << (description.isEmpty() ? joined : description + QStringLiteral(" (") + joined + u')');
    }
    return out;
}

QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialFile)
{
    if (g_unattended)
        return QString();
    if (g_responder) {
        DialogCall c = makeCall(DialogKind::OpenFile, QString(), title);
        c.filter = filter;
        c.initialFile = initialFile;
        const DialogAnswer a = g_responder->respond(c);
        return a.cancelled ? QString() : a.text;
    }
    ModalScope modal;
    // Made before the dialog, so that it outlives the dialog's file model, which asks it.
    RussianFileTypes types;
    QFileDialog dlg(dialogParent(), title);
    OpenAboveTopmost(&dlg);
    const QFileInfo start(initialFile);
    if (!initialFile.isEmpty()) {
        // "/data/a.gif" starts in /data with a.gif selected; a folder is opened itself and nothing
        // is selected.
        dlg.setDirectory(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
        if (!start.isDir())
            dlg.selectFile(start.fileName());
    }
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(QtFileFilters(filter));
    dlg.setIconProvider(&types);
    // The name takes the room left; size, type and date show whole.
    if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        // Otherwise the last column would stretch too and share the spare width with the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < 4; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Raises the hint to at least 720 by 420: a hint of 600 by 500 gives 720 by 500.
    dlg.resize(std::max(dlg.sizeHint().width(), 720), std::max(dlg.sizeHint().height(), 420));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

void LeaveOutMinMaxButtons(QWidget& window)
{
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Asking for the id creates the native window; before that, a window not yet shown has no
    // handle to work on.
    window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    // Some window managers (openbox) draw both buttons on every dialog and utility window
    // whatever its hints say, and leave them out only on a toolbar window. The X11 platform
    // reads the type when the flags are set, so they are set once more.
    constexpr int kToolbarWindowType = 0x8;
    handle->setProperty("_q_xcb_wm_window_type", kToolbarWindowType);
    const Qt::WindowFlags flags = handle->flags();
    // Setting equal flags does nothing in QWindow, so one hint is added and then taken away again.
    // The property must be in place before the first of these calls.
    handle->setFlags(flags | Qt::WindowContextHelpButtonHint);
    handle->setFlags(flags);
}

QString FileTypeName(const QFileInfo& info)
{
    // The order decides: a root is a folder too, and isDir follows links, so a link to a folder is
    // named as a folder and the link test catches the rest.
    if (info.isRoot())
        return QStringLiteral("Диск");
    if (info.isDir())
        return QStringLiteral("Папка");
    if (info.isSymLink())
        return QStringLiteral("Ярлык");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл \"%1\"").arg(suffix);
}

std::optional<int32_t> ChooseColour(int32_t initial, const QString& title)
{
    if (g_unattended)
        return std::nullopt;
    if (g_responder) {
        DialogCall c = makeCall(DialogKind::Colour, QString(), title);
        c.colour = initial;
        const DialogAnswer a = g_responder->respond(c);
        if (a.cancelled)
            return std::nullopt;
        return a.colour;
    }
    ModalScope modal;
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), dialogParent(), title);
    // getColor reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

} // namespace vendaro
