#pragma once
// A program with its main window in a fresh application folder, its own settings store and
// the dialogs answered by the test. A fixture deriving from it builds the tabs it needs after
// calling WindowFixture::SetUp().
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "testenv.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace vendaro::test {

struct WindowFixture : ::testing::Test {
    TempAppFolder folder;
    Program program;
    ScopedDialogResponder dialogs;
    std::unique_ptr<Main> main;

    void SetUp() override
    {
        ResetSettingsStore();
        main = std::make_unique<Main>();
        program.main = main.get();
    }

    void TearDown() override
    {
        program.main = nullptr;
        main.reset();
    }

    // The texts of the dialogs shown so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& c : dialogs.calls())
            texts << c.text;
        return texts;
    }
};

} // namespace vendaro::test
