// The new-client dialog and its card directory "baza/prim.vdb".
#include "orders/frm_klient.h"
#include "orders_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// A directory row: the eight details, the unused column, the note.
QStringList Card(const QString& name, const QString& address = {}, const QString& note = {})
{
    return {name, address, "тел", "р/с", "к/с", "банк", "инн", "бик", "", note};
}

} // namespace

struct KlientDialog : OrdersFixture {
    void writePrim(const Rows& rows) { ASSERT_TRUE(WriteRecords(primFile(), rows)); }
    Rows prim() const { return ReadRecords(primFile()); }
    // "Новый клиент" of the order tab on show, clicked; `act` runs in the dialog once it is up.
    void clickNewClient(std::function<void(frmKlient*)> act)
    {
        main->show();
        ASSERT_TRUE(ClickTab(main->SSTab1, Main::TabZakaz));
        OnNextModal<frmKlient>(std::move(act));
        ASSERT_TRUE(Click(main->cmdKlient));
    }
    static void type(frmKlient& d, const QString& name, const QString& address, const QString& note)
    {
        d.Text[0]->setText(name);
        d.Text[1]->setText(address);
        d.Text9->setPlainText(note);
    }
};

TEST_F(KlientDialog, EmptyDirectoryShowsOnlyTheTextsAndGetsOneRowForCardAndNote)
{
    frmKlient d(main.get());
    EXPECT_EQ(d.Combo1->count(), 0);
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Выбор клиента"));
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("Выбор примеч."));
    type(d, QStringLiteral("Иванов"), QStringLiteral("Казань"), QStringLiteral("звонить"));
    // Made on the first save.
    EXPECT_TRUE(d.SavePrim());
    const Rows rows = prim();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("Иванов"));
    EXPECT_EQ(rows[0].value(1), QStringLiteral("Казань"));
    EXPECT_EQ(rows[0].value(8), QString());
    EXPECT_EQ(rows[0].value(9), QStringLiteral("звонить"));
}

TEST_F(KlientDialog, SameNameOverwritesItsCardAndAKnownNoteIsNotStoredAgain)
{
    writePrim({Card("Петров", "Москва", "первое"), Card("Иванов", "Казань"), Card("", "", "")});
    frmKlient d(main.get());
    EXPECT_EQ(ComboItems(d.Combo1), (QStringList{"Иванов", "Петров"}));
    EXPECT_EQ(ComboItems(d.Combo2), (QStringList{"первое"}));

    type(d, QStringLiteral("Иванов"), QString(), QStringLiteral("первое"));
    EXPECT_TRUE(d.SavePrim());
    Rows rows = prim();
    ASSERT_EQ(rows.size(), 3);
    // All eight fields, the empty address included.
    EXPECT_EQ(rows[1].value(0), QStringLiteral("Иванов"));
    for (int c = 1; c < 8; ++c)
        EXPECT_EQ(rows[1].value(c), QString()) << c;
    EXPECT_EQ(rows[2].value(9), QString());

    // A new note goes into the first row with an empty note cell; a new name into the first
    // row without a name.
    type(d, QStringLiteral("Сидоров"), QStringLiteral("Уфа"), QStringLiteral("второе"));
    EXPECT_TRUE(d.SavePrim());
    rows = prim();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(9), QStringLiteral("второе"));
    EXPECT_EQ(rows[2].value(0), QStringLiteral("Сидоров"));

    // Name empty, note new: only the note, in the first free note cell, then in a new row
    // without a card.
    type(d, QString(), QStringLiteral("не сохранится"), QStringLiteral("третье"));
    EXPECT_TRUE(d.SavePrim());
    rows = prim();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].value(9), QStringLiteral("третье"));
    type(d, QString(), QStringLiteral("не сохранится"), QStringLiteral("четвёртое"));
    EXPECT_TRUE(d.SavePrim());
    rows = prim();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].value(0), QString());
    EXPECT_EQ(rows[3].value(1), QString());
    EXPECT_EQ(rows[3].value(9), QStringLiteral("четвёртое"));

    // Both empty: unchanged.
    type(d, QString(), QString(), QString());
    EXPECT_TRUE(d.SavePrim());
    EXPECT_EQ(prim(), rows);
}

TEST_F(KlientDialog, PickingACardFillsTheDetailsAndPickingANoteTheNote)
{
    writePrim({Card("Иванов", "старый"), Card("Иванов", "новый", "заметка")});
    frmKlient d(main.get());
    d.Text9->setPlainText(QStringLiteral("своё"));
    d.viewKlient(QStringLiteral("Иванов"));
    // The last row of that name wins; the note stays.
    EXPECT_EQ(d.Text[1]->text(), QStringLiteral("новый"));
    EXPECT_EQ(d.Text[7]->text(), QStringLiteral("бик"));
    EXPECT_EQ(d.Text9->toPlainText(), QStringLiteral("своё"));
    d.Combo2->setCurrentIndex(0);
    emit d.Combo2->activated(0);
    EXPECT_EQ(d.Text9->toPlainText(), QStringLiteral("заметка"));
}

TEST_F(KlientDialog, AForeignDirectoryIsLeftAloneAndTheOrderIsStillSaved)
{
    ASSERT_TRUE(WriteFile(primFile(), "not a record file"));
    setPrice({{"Процессор", "1500 p.", "1575 p.", QStringLiteral("Заказ"), "1"}});
    const QDate before = QDate::currentDate();
    clickNewClient([this](frmKlient* d) {
        type(*d, QStringLiteral("Иванов"), QStringLiteral("Казань"), QString());
        ASSERT_TRUE(main->grab().isNull() == false);
        ASSERT_TRUE(d->grab().toImage().save(screenshotPath(QStringLiteral("orders_frm_klient"))));
        EXPECT_TRUE(Click(d->Command1));
    });
    const QDate after = QDate::currentDate();
    EXPECT_EQ(ReadFile(primFile()), QByteArray("not a record file"));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Справочник клиентов")));
    // The pair is in the saved orders with the number and date of the rebuild.
    const Rows saved = ReadRecords(klientFile());
    ASSERT_EQ(saved.size(), 3);
    const QString title = saved[1].value(1);
    EXPECT_TRUE(title == QStringLiteral("Иванов    [Заказ №1 от %1]").arg(ShortDate(before)) ||
                title == QStringLiteral("Иванов    [Заказ №1 от %1]").arg(ShortDate(after)))
        << title.toStdString();
    EXPECT_EQ(saved[2].value(9), QStringLiteral("Процессор"));
    EXPECT_EQ(main->Combo3->count(), 1);
}

TEST_F(KlientDialog, CancelStoresNothing)
{
    clickNewClient([](frmKlient* d) {
        d->Text[0]->setText(QStringLiteral("Иванов"));
        EXPECT_TRUE(Click(d->Command2));
    });
    EXPECT_FALSE(QFile::exists(primFile()));
    EXPECT_FALSE(QFile::exists(klientFile()));
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №1"));
}

TEST_F(KlientDialog, EnterInAFieldSavesNothing)
{
    writePrim({Card("Иванов", "Казань", "звонить")});
    setPrice({{"Процессор", "1500 p.", "1575 p.", QStringLiteral("Заказ"), "1"}});
    const QByteArray prim = ReadFile(primFile());
    const QByteArray klient = ReadFile(klientFile());
    bool open = true;
    clickNewClient([&](frmKlient* d) {
        // Half typed: the name of a card that exists, the rest empty.
        d->Text[0]->setText(QStringLiteral("Иванов"));
        std::vector<QWidget*> fields(d->Text.begin(), d->Text.end());
        fields.push_back(d->Combo1);
        fields.push_back(d->Combo2);
        for (QWidget* field : fields) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                field->setFocus();
                QTest::keyClick(field, key);
                QApplication::processEvents();
                open = open && d->isVisible();
            }
        }
        EXPECT_TRUE(d->Command1->isVisible());
        EXPECT_TRUE(Click(d->Command2));
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(ReadFile(primFile()), prim);
    EXPECT_EQ(ReadFile(klientFile()), klient);
}

// Run only by the test below, in a process started under an English desktop locale.
TEST_F(KlientDialog, DISABLED_SavedTimeUnderAnEnglishDesktop)
{
    ASSERT_TRUE(QLocale::system().toString(QTime(15, 5, 9), QLocale::LongFormat).contains("PM"))
        << "not started under en_US";
    setPrice({{"Процессор", "1500 p.", "1575 p.", QStringLiteral("Заказ"), "1"}});
    QTime before, after;
    clickNewClient([&](frmKlient* d) {
        d->Text[0]->setText(QStringLiteral("Иванов"));
        before = QTime::currentTime();
        EXPECT_TRUE(Click(d->Command1));
        after = QTime::currentTime();
    });
    const Rows saved = ReadRecords(klientFile());
    ASSERT_EQ(saved.size(), 3);
    const QString written = Orders().NewKlient[10];
    // The program's long time (its zone's name after the clock time), to the second, between
    // the two readings.
    const QTime at = QTime::fromString(written.section(QLatin1Char(' '), 0, 0), QStringLiteral("H:mm:ss"));
    ASSERT_TRUE(at.isValid()) << written.toStdString();
    EXPECT_EQ(written, ProgramLocale().toString(at, QLocale::LongFormat));
    EXPECT_LE(QTime(before.hour(), before.minute(), before.second()), at) << written.toStdString();
    EXPECT_LE(at, after) << written.toStdString();
    EXPECT_TRUE(saved[1].contains(written));
    EXPECT_FALSE(saved[1].join("|").contains("PM") || saved[1].join("|").contains("AM"));
}

TEST(KlientDialogLocale, SavedTimeIsWrittenInTheProgramsLocaleUnderAnyDesktop)
{
    QString out;
    EXPECT_TRUE(PassesUnderLocale(QStringLiteral("KlientDialog.DISABLED_SavedTimeUnderAnEnglishDesktop"),
                                  QStringLiteral("en_US.UTF-8"), &out))
        << out.toStdString();
}
