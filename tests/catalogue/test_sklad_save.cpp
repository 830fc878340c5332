// The warehouse save, the day close and the warehouse tab's buttons, on real record files.
#include "test_sklad_fixture.h"

#include "catalogue/register.h"
#include "extensions/mailbox.h"
#include "platform/process.h"
#include "shell/frm_cal.h"

#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;

namespace {

// A day with movements: income, both expenses, a row without a name, a category with a
// balance of its own.
Rows Day()
{
    return SkladTable("29.12.2003", {
        {"Процессоры", "", "", "", "", "", "", "", "", "7"},
        Goods("CPU", "8399", "8818", "4", "2", "1", "1"),
        Goods("RAM", "1901", "1996", "12", "", "2", ""),
        {"", "5", "5", "3", "", "", "9", "9", "9", "1"},  // no name: never written
        Category("Память"),
        Goods("SSD", "2419", "2539", "10", "", "", ""),
    });
}

} // namespace

TEST_F(SkladFixture, ASaveRightAfterALoadWritesBackWhatTheLoadShowed)
{
    write(Day());
    LoadSklad();
    const Rows loaded = file();
    ASSERT_TRUE(SaveSklad());
    const Rows saved = file();
    ASSERT_EQ(saved.size(), loaded.size());
    for (int r = 1; r < loaded.size(); ++r)
        for (int c = 0; c <= ColOpening; ++c)
            EXPECT_EQ(At(saved, c, r), At(loaded, c, r)) << "cell " << c << ", " << r;
}

TEST_F(SkladFixture, SaveWritesTheGridAsItStandsAndNeverTheOpeningBalance)
{
    write(Day());
    LoadSklad();
    FlexGrid& g = grid();
    g.setTextMatrix(1, ColIncome, "30.12.2003");
    g.setTextMatrix(3, ColIncome, "3");
    g.setTextMatrix(3, ColZakaz, "Заказ");
    g.setTextMatrix(3, ColKol, "2");
    g.setTextMatrix(4, ColPrice, "1500");       // typed without the money suffix
    g.setTextMatrix(4, ColExpenseNp, "7");
    g.setTextMatrix(5, ColStock, "typed");      // a row whose name is empty stays as the file has it
    ASSERT_TRUE(SaveSklad());

    const Rows f = file();
    EXPECT_EQ(At(f, ColIncome, 1), QString("30.12.2003"));
    EXPECT_EQ(At(f, ColIncome, 3), QString("3"));
    EXPECT_EQ(At(f, ColZakaz, 3), QString("Заказ"));
    EXPECT_EQ(At(f, ColKol, 3), QString("2"));
    EXPECT_EQ(At(f, ColPrice, 3), QString("8399"));
    EXPECT_EQ(At(f, ColPrice, 4), QString("1500"));
    EXPECT_EQ(At(f, ColExpenseNp, 4), QString("7"));
    EXPECT_EQ(At(f, ColOpening, 3), QString("4")) << "the save does not carry the day";
    EXPECT_EQ(At(f, ColOpening, 2), QString("7"));
    EXPECT_EQ(At(f, ColStock, 5), QString("-8")) << "as the load left it";
    EXPECT_EQ(At(f, ColIncome, 5), QString("9"));
}

TEST_F(SkladFixture, LoadSaveAndDayCloseWriteInPlaceAndKeepTheFileLayout)
{
    write(Day());
    // What another program keeps in the file beside the warehouse: a column of its own.
    ASSERT_TRUE(SqlExec(skladFile(), "ALTER TABLE records ADD COLUMN remark TEXT"));
    ASSERT_TRUE(SqlExec(skladFile(), "UPDATE records SET remark = 'r' || row"));
    const QStringList layout = SqlQuery(skladFile(), "SELECT name FROM pragma_table_info('records')");
    ASSERT_EQ(layout.size(), 1 + 10 + 1);

    LoadSklad();
    const Rows loaded = file();
    // A load that finds every stock as it would write it leaves the file's bytes alone.
    const QByteArray bytes = ReadFile(skladFile());
    ReloadSklad();
    EXPECT_EQ(ReadFile(skladFile()), bytes);

    grid().setTextMatrix(3, ColIncome, "5");
    ASSERT_TRUE(SaveSklad());
    EXPECT_EQ(At(file(), ColIncome, 3), QString("5"));
    ASSERT_TRUE(CloseSkladDay());
    const Rows closed = file();
    ASSERT_EQ(closed.size(), loaded.size());
    EXPECT_EQ(At(closed, ColOpening, 3), QString("7")) << "4 + 5 - 1 - 1";
    EXPECT_EQ(At(closed, ColIncome, 3), QString());
    EXPECT_EQ(closed[5], loaded[5]) << "the row without a name is not written";
    EXPECT_EQ(SqlQuery(skladFile(), "SELECT name FROM pragma_table_info('records')"), layout);
    EXPECT_EQ(SqlQuery(skladFile(), "SELECT value FROM vdb_meta WHERE key = 'cols'"), QStringList{"10"});
    EXPECT_EQ(SqlQuery(skladFile(), "SELECT group_concat(remark, ',') FROM records"),
              QStringList{"r0,r1,r2,r3,r4,r5,r6,r7"});
    EXPECT_EQ(SqlQuery(skladFile(), "SELECT count(*) FROM records WHERE c0 IS NULL OR c6 IS NULL "
                                   "OR c9 IS NULL"),
              QStringList{"0"});
}

TEST_F(SkladFixture, EveryDayCloseMarksTheNewDayAndNothingElseChangesTheMark)
{
    write(Day());
    const QStringList layout = SqlQuery(skladFile(), "SELECT name FROM pragma_table_info('records')");
    EXPECT_EQ(SkladDayMark(), QString()) << "a file never closed has no mark";
    LoadSklad();
    ASSERT_TRUE(SaveSklad());
    EXPECT_EQ(SkladDayMark(), QString());

    ASSERT_TRUE(CloseSkladDay());
    const QString first = SkladDayMark();
    EXPECT_FALSE(first.isEmpty());
    // The mark is no cell: the records keep their layout and their texts.
    EXPECT_EQ(SqlQuery(skladFile(), "SELECT name FROM pragma_table_info('records')"), layout);
    for (const QStringList& row : file())
        EXPECT_FALSE(row.contains(first));

    // Loads, saves and an income's rewrite of the file keep it.
    ReloadSklad();
    grid().setTextMatrix(3, ColIncome, "5");
    ASSERT_TRUE(SaveSklad());
    {
        VdbEngine e;
        ASSERT_EQ(e.OpenVDB(skladFile()), VdbStatus::Ok);
        e.setCell(ColIncome, 3, 6);
        ASSERT_EQ(e.CloseVDB(), VdbStatus::Ok);
    }
    EXPECT_EQ(SkladDayMark(), first);

    // The next close, on the same day too, gives a new one.
    ReloadSklad();
    ASSERT_TRUE(CloseSkladDay());
    const QString second = SkladDayMark();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    EXPECT_EQ(At(file(), ColOpening, 3), QString("10")) << "4 + 6: the close went in whole";
}

TEST_F(SkladFixture, ASaveGoesByRowNumberWhenTheFileChangedSinceTheLoad)
{
    // Rows deleted by hand since the load: grid row r still goes into record row r, the rows
    // after the gap move up and the last one comes back at the end.
    write(Day());
    LoadSklad();
    ASSERT_TRUE(SqlExec(skladFile(), "DELETE FROM records WHERE c0 = 'RAM'"));
    ASSERT_EQ(file().size(), 7);
    ASSERT_TRUE(SaveSklad());
    Rows f = file();
    ASSERT_EQ(f.size(), 8);
    const QStringList names{"Процессоры", "CPU", "RAM", "Память", "Память", "SSD"};
    for (int r = 2; r < 8; ++r)
        EXPECT_EQ(At(f, ColName, r), names[r - 2]) << "row " << r;
    EXPECT_EQ(At(f, ColOpening, 4), QString("1")) << "a save never writes the opening balance";
    EXPECT_EQ(At(f, ColPrice, 7), QString("2419"));

    // Rows added at the end since the load are left as they are.
    write(Day());
    LoadSklad();
    ASSERT_EQ(AppendVdbRows(skladFile(), {{"Чужой", "1", "1"}}), VdbStatus::Ok);
    ASSERT_TRUE(SaveSklad());
    f = file();
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f[8], (QStringList{"Чужой", "1", "1", "", "", "", "", "", "", ""}));
}

TEST_F(SkladFixture, ANameTypedIntoTheSpareRowBecomesANewRowOfTheFile)
{
    write(Day());
    LoadSklad();
    const int spare = grid().Rows() - 1;
    ASSERT_EQ(spare, lastRow() + 1);
    grid().setRowTexts(spare, {"Новый товар", "100", "105", "", "", "", "4"});
    ASSERT_TRUE(SaveSklad());

    Rows f = file();
    ASSERT_EQ(f.size(), spare + 1);
    EXPECT_EQ(At(f, ColName, spare), QString("Новый товар"));
    EXPECT_EQ(At(f, ColPrice, spare), QString("100"));
    EXPECT_EQ(At(f, ColIncome, spare), QString("4"));

    // And it is a goods row of the next load, with a new spare row after it.
    ReloadSklad();
    EXPECT_EQ(lastRow(), spare);
    EXPECT_EQ(grid().TextMatrix(spare, ColStock), QString("4"));
    EXPECT_EQ(grid().Rows(), spare + 2);
}

TEST_F(SkladFixture, ASaveIntoAMissingFileMakesTheFile)
{
    QFile::remove(skladFile());
    LoadSklad();
    grid().setRowTexts(2, {"Первый", "10", "11", "", "", "", "1"});
    SetSkladToday();
    ASSERT_TRUE(SaveSklad());
    const Rows f = file();
    EXPECT_EQ(At(f, ColIncome, 1), Today());
    EXPECT_EQ(At(f, ColName, 2), QString("Первый"));
}

TEST_F(SkladFixture, ASaveThatCannotBeWrittenTellsTheOperatorAndKeepsTheGrid)
{
    write(Day());
    LoadSklad();
    grid().setTextMatrix(3, ColIncome, "5");
    // Something that is no record file stands where the file was.
    ASSERT_TRUE(QFile::remove(skladFile()));
    ASSERT_TRUE(QDir().mkdir(skladFile()));

    EXPECT_FALSE(SaveSklad());
    EXPECT_TRUE(dialogs.calls().empty()) << "the save itself says nothing";

    main->Command9_Click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не удалось записать файл склада:"));
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QFileInfo(skladFile()).absoluteFilePath()));
    EXPECT_EQ(dialogs.calls()[0].title, QString("Внимание"));
    EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString("5"));
    EXPECT_TRUE(main->SSTab1->isEnabled()) << "the lock is released before the message";
}

TEST_F(SkladFixture, AtExitAFailedSaveIsOfferedAgainOrGivenUp)
{
    write(Day());
    LoadSklad();
    grid().setTextMatrix(3, ColIncome, "5");
    ASSERT_TRUE(QFile::remove(skladFile()));
    ASSERT_TRUE(QDir().mkdir(skladFile()));

    // The operator frees the place and tries again: the second save goes through.
    dialogs.setCallback([this](const DialogCall& call) {
        EXPECT_EQ(call.buttons, int(vbRetryCancel));
        QDir().rmdir(skladFile());
        return DialogAnswer::press(vbRetry);
    });
    SaveSkladAtExit();
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(At(file(), ColIncome, 3), QString("5"));

    // Closing anyway: asked once, nothing written.
    ASSERT_TRUE(QFile::remove(skladFile()));
    ASSERT_TRUE(QDir().mkdir(skladFile()));
    dialogs.clear();
    dialogs.setCallback([](const DialogCall&) { return DialogAnswer::press(vbCancel); });
    SaveSkladAtExit();
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(QFileInfo(skladFile()).isDir());
}

TEST_F(SkladFixture, DayCloseCarriesTheDayIntoTheOpeningBalance)
{
    write(Day());
    LoadSklad();
    // What the load shows as stock is what the day close carries over.
    QStringList shown;
    for (int r = kFirstDataRow; r <= lastRow(); ++r)
        shown << grid().TextMatrix(r, ColStock);
    SetSkladToday();
    ASSERT_TRUE(CloseSkladDay());

    const Rows f = file();
    EXPECT_EQ(At(f, ColIncome, 1), Today());
    EXPECT_EQ(At(f, ColOpening, 3), QString("4"));   // 4 + 2 - 1 - 1
    EXPECT_EQ(At(f, ColOpening, 4), QString("10"));  // 12 - 2
    EXPECT_EQ(At(f, ColOpening, 7), QString("10"));
    EXPECT_EQ(At(f, ColOpening, 2), QString("7")) << "a category keeps its number";
    EXPECT_EQ(At(f, ColOpening, 6), QString("0")) << "a category without one gets 0";
    for (int r : {2, 3, 4, 6, 7})
        for (int c : {ColIncome, ColExpense, ColExpenseNp})
            EXPECT_EQ(At(f, c, r), QString()) << "cell " << c << ", " << r;
    // The nameless row keeps its day.
    EXPECT_EQ(At(f, ColIncome, 5), QString("9"));
    EXPECT_EQ(At(f, ColOpening, 5), QString("1"));

    ReloadSklad();
    for (int r = kFirstDataRow; r <= lastRow(); ++r) {
        if (grid().TextMatrix(r, ColName).isEmpty() || grid().TextMatrix(r, ColPrice).isEmpty())
            continue;
        EXPECT_EQ(grid().TextMatrix(r, ColStock), shown[r - kFirstDataRow]) << r;
    }
    EXPECT_EQ(Settings().SkladDateOld, -1) << "the earlier stale load stays counted";
}

TEST_F(SkladFixture, EnteringAStaleDayWithoutMovementsSetsTodayAndSaves)
{
    write(SkladTable("29.12.2003", {Category("A"), Goods("a", "1", "1", "3")}));
    LoadSklad();
    ASSERT_FALSE(SkladHasMovements());
    SkladDatePrompt();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), Today());
    EXPECT_TRUE(grid().cellFontBold(1, ColIncome));
    EXPECT_EQ(grid().cellBackColor(1, ColIncome), kYellow);
    EXPECT_EQ(At(file(), ColIncome, 1), Today());
}

TEST_F(SkladFixture, EnteringAStaleDayWithMovementsAsksAndNoChangesNothing)
{
    write(Day());
    LoadSklad();
    const Rows before = file();
    dialogs.push(DialogAnswer::press(vbNo));
    SkladDatePrompt();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text,
              QString("Произвести запись приходов и расходов\r\nв журнал и установить текущую дату?"));
    EXPECT_EQ(dialogs.calls()[0].title, QString("Внимание"));
    EXPECT_EQ(dialogs.calls()[0].buttons, int(vbYesNo));
    EXPECT_EQ(dialogs.calls()[0].icon, int(vbInformation));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("29.12.2003"));

    dialogs.push(DialogAnswer::press(vbNo));
    main->Command22_Click();
    EXPECT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(file(), before);
}

namespace {

// The next date picker gets `day` clicked, or is closed without a pick when none is given.
void PickWhenShown(std::optional<QDate> day = std::nullopt)
{
    OnNextModal<frmCal>([day](frmCal* cal) {
        if (day)
            emit cal->MonthView1->clicked(*day);
        else
            cal->close();
    });
}

} // namespace

TEST_F(SkladFixture, DateButtonWritesThePickOnlyIntoTheGrid)
{
    write(SkladTable("29.12.2003", {Goods("a", "1", "1", "3")}));
    LoadSklad();
    const Rows before = file();

    // Closed without a pick in the first use of the run: nothing.
    PickWhenShown();
    main->Command15_Click();
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("29.12.2003"));

    PickWhenShown(QDate(2003, 11, 15));
    main->Command15_Click();
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("15.11.2003"));
    EXPECT_EQ(grid().cellBackColor(1, ColIncome), kYellow);
    EXPECT_TRUE(grid().cellFontBold(1, ColIncome));
    EXPECT_EQ(file(), before) << "the file takes the date at the next save";

    // After an earlier pick, closing without one keeps the date the cell has, not the
    // earlier pick.
    grid().setTextMatrix(1, ColIncome, "20.11.2003");
    PickWhenShown();
    main->Command15_Click();
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("20.11.2003"));
}

TEST_F(SkladFixture, MailboxDateCommandKeepsTheDateWhenThePickerIsClosed)
{
    RegisterCatalogue(program);
    write(SkladTable("29.12.2003", {Goods("a", "1", "1", "3")}));
    LoadSklad();

    PickWhenShown(QDate(2003, 11, 15));
    EXPECT_EQ(ExecDDE("Sklad_Date"), QString("Завершено"));
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("15.11.2003"));
    EXPECT_TRUE(grid().cellFontBold(1, ColIncome));
    EXPECT_EQ(grid().cellBackColor(1, ColIncome), kYellow);

    grid().setTextMatrix(1, ColIncome, "20.11.2003");
    PickWhenShown();
    EXPECT_EQ(ExecDDE("Sklad_Date"), QString("Завершено"));
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("20.11.2003"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(SkladFixture, OutsideEditorGetsTheFilePathAsItsOneArgument)
{
    // A blank in the folder name must not split the path.
    const QString bin = folder.file("my tools");
    QDir().mkpath(bin);
    const QString out = bin + "/args.txt";
    const QString script = bin + "/editor";
    ASSERT_TRUE(test::WriteScript(
        script, QStringLiteral("printf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8()));
    SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, script);

    clickEdit();
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(out) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QFile got(out);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(got.readAll()),
              QString("1\n%1\n").arg(QFileInfo(skladFile()).absoluteFilePath()));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(SkladFixture, OutsideEditorThatCannotStartIsReported)
{
    SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, folder.file("no-such-editor"));
    clickEdit();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не удалось запустить редактор файла склада"));

    // The grid cannot be saved first: the save's message, and no editor is started.
    const QString marker = folder.file("editor-ran");
    const QString script = folder.file("editor");
    ASSERT_TRUE(WriteScript(script, QStringLiteral(": > '%1'\n").arg(marker).toUtf8()));
    SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, script);
    dialogs.clear();
    ASSERT_TRUE(QFile::remove(skladFile()));
    ASSERT_TRUE(QDir().mkdir(skladFile()));
    clickEdit();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не удалось записать файл склада:"));
    EXPECT_FALSE(SkladEditorRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(main->SSTab1->isEnabled());
}

TEST_F(SkladFixture, WithoutASettingTheEditorIsSqlitebrowserWhenInstalled)
{
    // The search path decides: one folder with a sqlitebrowser in it, one without.
    const QByteArray path = qgetenv("PATH");
    const QString withEditor = folder.file("bin-with"), without = folder.file("bin-without");
    QDir().mkpath(without);
    ASSERT_TRUE(test::WriteScript(withEditor + "/sqlitebrowser", "exit 0\n"));

    qputenv("PATH", withEditor.toUtf8());
    EXPECT_EQ(SkladEditorProgram(), withEditor + "/sqlitebrowser");

    qputenv("PATH", without.toUtf8());
    EXPECT_TRUE(SkladEditorProgram().isEmpty());
    // Without an editor the grid is not saved for it.
    ASSERT_TRUE(QFile::remove(skladFile()));
    EXPECT_FALSE(OpenSkladEditor());
    EXPECT_FALSE(QFile::exists(skladFile()));
    qputenv("PATH", path);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не найден редактор файла склада."));
    EXPECT_TRUE(dialogs.calls()[0].text.contains("sqlitebrowser"));
}

TEST_F(SkladFixture, EnteringTheWarehouseTabOnAStaleDayAsksOnceARun)
{
    RegisterCatalogue(program);
    write(Day());
    LoadSklad();
    ASSERT_EQ(Settings().SkladDateOld, -1);
    dialogs.setCallback([](const DialogCall&) { return DialogAnswer::press(vbNo); });
    main->SSTab1->setCurrentIndex(Main::TabSklad);
    main->SSTab1->setCurrentIndex(Main::TabPrice);
    main->SSTab1->setCurrentIndex(Main::TabSklad);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text.left(37), QString("Произвести запись приходов и расходов"));
}

TEST_F(SkladFixture, MailboxCommandsReachTheWarehouse)
{
    RegisterCatalogue(program);
    write(Day());
    LoadSklad();

    grid().setTextMatrix(3, ColKol, "7");
    EXPECT_EQ(ExecDDE("Sklad_Save"), QString("Завершено"));
    EXPECT_EQ(At(file(), ColKol, 3), QString("7"));

    write(SkladTable(Today(), {Goods("Другой", "1", "1", "1")}));
    EXPECT_EQ(ExecDDE("Sklad_Update"), QString("Завершено"));
    EXPECT_EQ(grid().TextMatrix(2, ColName), QString("Другой"));
    EXPECT_EQ(grid().Rows(), 4);

    // The posting that cannot find its book says so and keeps the day.
    grid().setTextMatrix(2, ColIncome, "1");
    QFile::remove(folder.file("baza/book.xls"));
    // The reply is the message the operator was shown.
    const QString reply = ExecDDE("Book_Add");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.contains("Не найден файл книги продаж"));
    EXPECT_EQ(reply, QString("Ошибка: ") + dialogs.calls()[0].text);
    EXPECT_EQ(grid().TextMatrix(2, ColIncome), QString("1"));
}
