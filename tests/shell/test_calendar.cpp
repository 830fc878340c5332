#include "platform/textnum.h"
#include "shell/frm_cal.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "testenv.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vendaro;

namespace {

// Runs `act` on the picker once it is on show (the modal call blocks the test meanwhile).
void whenShown(std::function<void(frmCal&)> act)
{
    test::OnNextModal<frmCal>([act](frmCal* cal) { act(*cal); });
}

// A real mouse click on the day's cell of the month on show.
void clickDay(frmCal& cal, const QDate& day)
{
    cal.MonthView1->setCurrentPage(day.year(), day.month());
    auto* view = cal.MonthView1->findChild<QTableView*>();
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            // Row 0 holds the day names. The first week row may show the last days of the
            // month before, the last two rows the first days of the month after.
            const bool inMonth = day.day() >= 15 ? r >= 2 : (r >= 1 && r <= 3);
            if (inMonth && model->data(i).toString() == QString::number(day.day())) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(i).center());
                return;
            }
        }
    }
    FAIL() << "day not on show";
}

void closeBox(frmCal& cal) { cal.close(); }

} // namespace

TEST(Calendar, ClosedWithoutAPickGivesNoDateEvenAfterAnEarlierPick)
{
    Program program;
    Main main;
    program.main = &main;

    // The first picker of a run closed without a click: no date.
    whenShown(closeBox);
    EXPECT_EQ(GetCalendar(), std::nullopt);

    QString shown;
    whenShown([&](frmCal& cal) {
        // Opened on today's date.
        shown = ShortDate(cal.MonthView1->selectedDate());
        clickDay(cal, QDate(2003, 11, 15));
    });
    EXPECT_EQ(GetCalendar(), std::optional(QDate(2003, 11, 15)));
    EXPECT_EQ(shown, ShortDate(QDate::currentDate()));

    // Closed after a pick: still no date, never the earlier pick.
    whenShown(closeBox);
    EXPECT_EQ(GetCalendar(), std::nullopt);

    // Esc closes it the same way.
    whenShown([](frmCal& cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    EXPECT_EQ(GetCalendar(), std::nullopt);

    whenShown([](frmCal& cal) { clickDay(cal, QDate(2004, 2, 29)); });
    EXPECT_EQ(GetCalendar(), std::optional(QDate(2004, 2, 29)));
}

TEST(Calendar, TheWholeMonthShows)
{
    Program program;
    frmCal cal;
    EXPECT_EQ(cal.windowTitle(), QString("Выбор даты"));
    EXPECT_EQ(cal.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(cal.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(cal.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_GE(cal.width(), cal.MonthView1->sizeHint().width());
    EXPECT_GE(cal.height(), cal.MonthView1->sizeHint().height());
    EXPECT_GE(cal.width(), Px(2490));
    EXPECT_GE(cal.height(), Px(2370));
    EXPECT_EQ(cal.MonthView1->geometry(), cal.rect());
    cal.show();
    cal.MonthView1->setSelectedDate(QDate(2003, 11, 15));
    QApplication::processEvents();
    cal.grab().save(test::screenshotPath(QStringLiteral("frmCal")));
}
