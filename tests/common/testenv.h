#pragma once
// A fresh application folder for one test: a temporary folder seeded with the pristine
// data folder, its own settings store, and VENDARO_HOME pointing at it.
#include <QApplication>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QTabWidget;

namespace vendaro::test {

class TempAppFolder {
public:
    // seed = false gives an empty application folder (no baza/ at all).
    explicit TempAppFolder(bool seed = true);
    ~TempAppFolder();
    // The folder with one trailing "/".
    QString path() const;
    QString file(const QString& relative) const { return path() + relative; }
    QString configHome() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldConfig_;
};

// Writes a file, making its folder; false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
// Writes a shell script of `body` (the lines after "#!/bin/sh") that its owner may run.
bool WriteScript(const QString& path, const QByteArray& body);
// A file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadFile(const QString& path);

// A folder with almost no room left, for writes that must fail whole. Where the test may
// mount one, a small tmpfs is mounted on the folder (its files copied in first) with `room`
// bytes free; elsewhere this process gets a file-size limit of `room` bytes (SIGXFSZ
// ignored), which cuts a write the same way, until the object goes.
class FullDisk {
public:
    FullDisk(const QString& folder, qint64 room);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    // Mounts a tmpfs with `room` bytes on `folder` if this process may; false otherwise.
    static bool MountSmall(const QString& folder, qint64 room);
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    unsigned long long oldLimit_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// Copies a folder tree; false on any failure.
bool copyTree(const QString& from, const QString& to);
// The texts of a combo box's items, in order.
QStringList ComboItems(const QComboBox* box);
// A left click on a widget on show, as the mouse makes it: in its middle, or at `at`. False
// (and no click) when the widget is hidden or its window is not exposed. A click that opens
// a modal dialog returns once the dialog has gone.
bool Click(QWidget* widget, QPoint at = {});
// A click on a tab of the tab row.
bool ClickTab(QTabWidget* tabs, int index);
// Runs `act` on the next modal dialog of the type as soon as it is on show, from inside its
// event loop (the modal call blocks the test meanwhile).
template <typename Dialog>
void OnNextModal(std::function<void(Dialog*)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(d);
    });
    poll->start(5);
}

// Writes a command into the mailbox of a running program until the program, past its start-up
// (which empties the mailbox), has taken it; gives its reply, or empty text on a timeout or
// when the program has ended.
QString AskMailbox(QProcess& program, const QString& command, int timeoutMs);

// Types the text into the widget key by key, each a press and a release that carry the
// character (QTest::keyClicks cannot send Cyrillic letters).
void TypeText(QWidget* widget, const QString& text);
// One wheel notch of `delta` at `at` in `widget`, as the window system delivers it: spontaneous.
void SendWheel(QWidget* widget, const QPointF& at, int delta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButtons buttons = Qt::NoButton);

// Runs the disabled tests matching `filter` of this very test program in a second process
// started under the desktop locale `locale` (a process's system locale is fixed at its start);
// true when they ran and passed, else false with their output in *output.
bool PassesUnderLocale(const QString& filter, const QString& locale, QString* output);

// Writes a widget's picture to <build>/screens/<name>.png for a person to look at.
QString screenshotPath(const QString& name);

} // namespace vendaro::test
