// The program started from a desktop of another locale (LANG=C): dates, numbers, the date
// picker and Qt's own dialogs stay Russian. The check runs in a second copy of this test
// program started with that locale, since a process's system locale is fixed at its start.
#include "platform/textnum.h"
#include "shell/frm_cal.h"
#include "shell/program_locale.h"
#include "testenv.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vendaro;

// Run only by the test below, in a process started under LANG=C.
TEST(ProgramLocaleChild, DISABLED_RussianWhateverTheDesktop)
{
    ASSERT_EQ(QLocale::system().decimalPoint(), u"."_qs) << "not started under LANG=C";
    EXPECT_NE(InstallProgramLocale(*qApp), nullptr) << "Qt's Russian translations not found in "
        << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();

    const QDate day(2026, 12, 30);
    EXPECT_EQ(ShortDate(day), u"30.12.2026"_qs);
    EXPECT_EQ(ParseShortDate(u"30.12.2026"_qs), day);
    EXPECT_EQ(QLocale().name(), u"ru_RU"_qs);
    EXPECT_EQ(ProgramLocale().monthName(12), u"декабря"_qs);
    EXPECT_EQ(ShortestText(2.5), u"2,5"_qs);
    EXPECT_EQ(SystemNumber(u"2,5"_qs), std::optional<double>(2.5));
    // What the record files keep does not follow the locale either way.
    EXPECT_EQ(FileNumberText(2.5), u"2.5"_qs);
    EXPECT_EQ(QuantityValue(u"2.5"_qs), std::optional<double>(2.5));

    // The picker opens on today's month, so the month button is checked against the month
    // it shows, whatever day the test runs.
    static const char16_t* const nominative[12] = {
        u"январь", u"февраль", u"март", u"апрель", u"май", u"июнь",
        u"июль", u"август", u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
    frmCal cal;
    cal.show();
    auto* month = cal.MonthView1->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    const int shown = cal.MonthView1->monthShown();
    ASSERT_TRUE(shown >= 1 && shown <= 12);
    EXPECT_EQ(month->text().toLower(), QString::fromUtf16(nominative[shown - 1]));
    EXPECT_EQ(cal.MonthView1->locale().dayName(1, QLocale::ShortFormat), u"пн"_qs);
    cal.grab().save(test::screenshotPath(QStringLiteral("calendar_under_lang_c")));

    // Qt's own buttons and dialogs (the file and colour choice).
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Отмена"_qs);
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove(u'&'), u"Нет"_qs);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Files of type:"), u"Files of type:"_qs);
}

TEST(ProgramLocale, DatesNumbersAndDialogsStayRussianUnderLangC)
{
    QString out;
    EXPECT_TRUE(test::PassesUnderLocale(QStringLiteral("ProgramLocaleChild.*"), QStringLiteral("C"), &out))
        << out.toStdString();
}
