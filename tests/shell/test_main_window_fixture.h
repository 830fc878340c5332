#pragma once
// A fresh program with its main window in a fresh application folder; the mailbox hooks
// record what reaches them.
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/tray.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro::test {

struct FrameFixture : WindowFixture {
    QStringList posted;     // PollDDE notices
    QStringList executed;   // ExecDDE commands

    void SetUp() override
    {
        WindowFixture::SetUp();
        program.hooks.PollDDE = [this](const QString& e) { posted << e; };
        program.hooks.ExecDDE = [this](const QString& c) {
            executed << c;
            return QStringLiteral("Завершено");
        };
    }

    void TearDown() override
    {
        RemoveWindowProc(*main);
        WindowFixture::TearDown();
        SetTrayAvailableOverride(std::nullopt);
    }

    static QString setting(const QString& section, const QString& key)
    {
        return GetSetting(kAppName, section, key, QStringLiteral("<none>"));
    }
    static void put(const QString& section, const QString& key, const QString& value)
    {
        SaveSetting(kAppName, section, key, value);
    }
};

// Runs `open` with the real dialogs; each modal dialog that comes up is grabbed to PNG under
// the next name, then answered by `answer` (or closed when it returns false).
inline void GrabDialogs(const QStringList& names, const std::function<void()>& open,
                        std::function<bool(QWidget*)> answer = {})
{
    DialogResponder* previous = InstallDialogResponder(nullptr);
    int next = 0;
    QWidget* seen = nullptr;
    QElapsedTimer since;
    QTimer tick;
    tick.setInterval(40);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w != seen) {
            seen = w;
            since.start();
            return;
        }
        if (since.elapsed() < 250)   // let it lay itself out and fill its lists
            return;
        const bool expected = next < names.size();
        if (expected)
            w->grab().save(screenshotPath(names[next++]));
        seen = nullptr;
        if (!expected || !answer || !answer(w)) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    });
    tick.start();
    open();
    tick.stop();
    InstallDialogResponder(previous);
}

} // namespace vendaro::test
