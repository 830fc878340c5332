#pragma once
// A fresh program with the appearance registered and its main window built as the start-up
// builds it, in a fresh application folder.
#include "window_fixture.h"
#include "appearance/about.h"
#include "appearance/clock.h"
#include "appearance/register.h"
#include "appearance/skins.h"
#include "appearance/tips.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro::test {

struct AppearanceFixture : WindowFixture {

    void SetUp() override
    {
        ResetSettingsStore();
        RegisterAppearance(program);
        WindowFixture::SetUp();
        for (const auto& build : program.hooks.BuildTabs)
            build(*main);
        // The clock is driven by the tests.
        main->Timer4->stop();
    }

    void TearDown() override
    {
        delete About().box.data();
        delete Tips().box.data();
        WindowFixture::TearDown();
    }

    static QString setting(const QString& key)
    {
        return GetSetting(kAppName, kSectionSetting, key, QStringLiteral("<none>"));
    }
    static void put(const QString& key, const QString& value)
    {
        SaveSetting(kAppName, kSectionSetting, key, value);
    }
    // Lets the loop run for a while.
    static void runFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Lets the loop run until the condition holds or the time is over; the condition's value.
    template <class F> static bool runUntil(F done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    static void shot(QWidget& w, const QString& name)
    {
        ASSERT_TRUE(w.grab().save(screenshotPath(name)));
    }
};

} // namespace vendaro::test
