// A message box, an input box or the date picker opened while the tips box or the about box
// (both staying above every window) is shown opens above it with the keyboard focus.
#include "appearance_fixture.h"

#include "shell/frm_cal.h"

#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

using namespace vendaro;
using namespace vendaro::test;

namespace {

struct Opened {
    bool shown = false, onTop = false, active = false, focused = false;
};

// Opens a dialog with the real dialogs and notes how it came up, then closes it with Esc.
Opened OpenAndLook(const std::function<void()>& open)
{
    Opened seen;
    DialogResponder* responder = InstallDialogResponder(nullptr);
    OnNextModal<QDialog>([&](QDialog* d) {
        seen.shown = true;
        seen.onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.active = QTest::qWaitFor([&] { return QApplication::activeWindow() == d; }, 1000);
        seen.focused = QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
    });
    open();
    InstallDialogResponder(responder);
    return seen;
}

} // namespace

TEST_F(AppearanceFixture, DialogsOpenAboveTheTipsAndTheAboutBox)
{
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogsToOpen[] = {
        {"message box", [] { MsgBox(QStringLiteral("Произвести запись приходов и расходов"), vbYesNo, "Внимание"); }},
        {"input box", [] { InputBox(QStringLiteral("Введите соответствующее значение"), "Ввод", "18"); }},
        {"date picker", [] { GetCalendar(); }},
    };
    for (const bool tips : {true, false}) {
        QPointer<QWidget> box;
        if (tips) {
            ShowTipsDialog();
            box = Tips().box.data();
        } else {
            ShowAbout();
            box = About().box.data();
            // The credits do not scroll meanwhile.
            About().box->Timer1->stop();
        }
        ASSERT_TRUE(box && box->isVisible());
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        for (const auto& d : dialogsToOpen) {
            SCOPED_TRACE(testing::Message() << d.name << (tips ? " over the tips" : " over the about box"));
            const Opened seen = OpenAndLook(d.open);
            EXPECT_TRUE(seen.shown);
            EXPECT_TRUE(seen.onTop);
            EXPECT_TRUE(seen.active);
            EXPECT_TRUE(seen.focused);
            if (!tips)
                About().box->Timer1->stop();
            // The box itself stays above all.
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isVisible());
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        box->close();
        QApplication::processEvents();
    }
    // With neither box on show a dialog is an ordinary window.
    EXPECT_FALSE(OpenAndLook([] { MsgBox(QStringLiteral("Текст"), vbOKOnly, "Внимание"); }).onTop);
}
