// The editor on the real warehouse grid, loaded from the sample warehouse file.
#include "window_fixture.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "shell/cell_editor.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "platform/settings_store.h"
#include "shell/settings.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

#include <memory>

namespace vendaro::test {
namespace {

struct SkladEditor : WindowFixture {

    void SetUp() override
    {
        WindowFixture::SetUp();
        BuildSkladTab(*main);
        main->show();
        main->activateWindow();
        main->SSTab1->setCurrentIndex(Main::TabSklad);
        dialogs.setCallback([](const DialogCall&) { return DialogAnswer::press(vbNo); });
        LoadSklad();
        QApplication::processEvents();
        dialogs.clear();
    }


    FlexGrid& grid() { return *main->FlexSklad; }

    // Types into the cell through the editor and presses Enter.
    void typeInto(int row, int col, const QString& text)
    {
        grid().setRow(row);
        grid().setCol(col);
        QTest::keyClick(&grid(), Qt::Key_Return);
        QLineEdit* box = main->txtEditSklad;
        ASSERT_TRUE(box->isVisible()) << row << "," << col;
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Moves the grid's current cell along its row with the arrow keys, as the operator does.
    void arrowToCol(int col)
    {
        for (int n = 0; grid().Col() != col && n < 20; ++n)
            QTest::keyClick(&grid(), grid().Col() < col ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(grid().Col(), col);
    }

    int firstGoodsRow(int from)
    {
        for (int r = from; r <= SkladData().SkladLastRow; ++r)
            if (!grid().TextMatrix(r, 1).isEmpty())
                return r;
        return -1;
    }
};

TEST_F(SkladEditor, ExpenseOfGoodsOutOfStockIsRefused)
{
    const int row = firstGoodsRow(2);
    ASSERT_GT(row, 1);
    ASSERT_GT(LeadingNumber(grid().TextMatrix(row, 3)), 0);

    // With stock the expense is taken.
    typeInto(row, 7, QStringLiteral("1"));
    EXPECT_EQ(grid().TextMatrix(row, 7), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.calls().empty());

    // The operator sets the stock to 0; then neither expense column takes a quantity.
    typeInto(row, 3, QStringLiteral("0"));
    EXPECT_EQ(grid().TextMatrix(row, 3), QStringLiteral("0"));
    for (int col : {7, 8}) {
        const QString before = grid().TextMatrix(row, col);
        dialogs.clear();
        typeInto(row, col, QStringLiteral("5"));
        EXPECT_EQ(grid().TextMatrix(row, col), before);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].text,
                  QStringLiteral("Расход товара невозможен, т.к. его кол-во на складе равно 0."));
        EXPECT_FALSE(main->txtEditSklad->isVisible());
    }
    // The income column is not an expense.
    dialogs.clear();
    typeInto(row, 6, QStringLiteral("4"));
    EXPECT_EQ(grid().TextMatrix(row, 6), QStringLiteral("4"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(SkladEditor, OrderMarkColumnIsNotEdited)
{
    const int row = firstGoodsRow(2);
    ASSERT_GT(row, 1);
    grid().setRow(row);
    grid().setCol(4);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_FALSE(main->txtEditSklad->isVisible());
    grid().setCol(5);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_TRUE(main->txtEditSklad->isVisible());
    main->grab().save(screenshotPath(QStringLiteral("cell_editor_sklad")));
}

TEST_F(SkladEditor, WhileTheOutsideEditorRunsTheGridTakesNoEditAndGetsWhatTheEditorWrote)
{
    // The editor waits until the test tells it what to do: "edit" puts the prepared file in
    // place of the warehouse file, anything else leaves the file as it is.
    const QString fifo = folder.file("editor-go"), edited = folder.file("edited.vdb");
    const QString script = folder.file("editor");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(WriteScript(script, QStringLiteral("read what < '%1'\n"
                                                   "if [ \"$what\" = edit ]; then cp '%2' \"$1\"; fi\n")
                                        .arg(fifo, edited)
                                        .toUtf8()));
    SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, script);
    const QString skladFile = folder.file("baza/Sklad.vdb");
    QLineEdit* box = main->txtEditSklad;

    for (const QString what : {"leave", "edit"}) {
        SCOPED_TRACE(qPrintable(what));
        ReloadSklad();
        const int row = firstGoodsRow(2);
        ASSERT_GT(row, 1);
        typeInto(row, 6, QStringLiteral("5"));
        // A box left open goes without writing when the editor starts.
        arrowToCol(5);
        QTest::keyClick(&grid(), Qt::Key_Return);
        ASSERT_TRUE(box->isVisible());

        ASSERT_TRUE(Click(main->Command7));
        ASSERT_TRUE(SkladEditorRunning());
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(ReadVdbTable(skladFile).value(row).value(6), QStringLiteral("5"))
            << "the grid is saved before the editor starts";

        // Neither the editor box nor a paste changes the grid meanwhile.
        for (int col : {0, 3, 6, 7}) {
            arrowToCol(col);
            QTest::keyClick(&grid(), Qt::Key_Return);
            EXPECT_FALSE(box->isVisible()) << col;
        }
        const QString expense = grid().TextMatrix(row, 7);
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid().TextMatrix(row, 7), expense);
        // Only in the grid: a reload takes it away.
        grid().setTextMatrix(row, 5, QStringLiteral("только в таблице"));

        // The editor's change: the stock set to 99, the day emptied.
        QVector<QStringList> rows = ReadVdbTable(skladFile);
        for (int c : {6, 7, 8})
            rows[row][c].clear();
        rows[row][9] = QStringLiteral("99");
        QFile::remove(edited);
        ASSERT_TRUE(WriteVdbTable(edited, rows));
        // An editor that ends while a dialog of the program is open is taken in once the dialog
        // has gone, not under it.
        std::optional<ModalScope> dialogOpen;
        if (what == QStringLiteral("edit"))
            dialogOpen.emplace();
        {
            QFile go(fifo);
            ASSERT_TRUE(go.open(QIODevice::WriteOnly));
            go.write(what.toUtf8() + "\n");
        }
        if (dialogOpen) {
            QTest::qWait(400);
            EXPECT_TRUE(SkladEditorRunning());
            EXPECT_NE(grid().TextMatrix(row, 3), QStringLiteral("99"));
            dialogOpen.reset();
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !SkladEditorRunning(); }, 10000));

        if (what == QStringLiteral("edit")) {
            EXPECT_EQ(grid().TextMatrix(row, 3), QStringLiteral("99"));
            EXPECT_EQ(grid().TextMatrix(row, 6), QString());
            EXPECT_EQ(grid().TextMatrix(row, 5), ReadVdbTable(skladFile).value(row).value(5));
        } else {
            EXPECT_EQ(grid().TextMatrix(row, 5), QStringLiteral("только в таблице"))
                << "an unchanged file is not reloaded";
            EXPECT_EQ(grid().TextMatrix(row, 6), QStringLiteral("5"));
        }
        EXPECT_TRUE(main->SSTab1->isEnabled());
        typeInto(row, 6, QStringLiteral("3"));
        EXPECT_EQ(grid().TextMatrix(row, 6), QStringLiteral("3")) << "the grid takes edits again";
    }
    EXPECT_TRUE(dialogs.calls().empty()) << qPrintable(messages().join('\n'));
}

} // namespace
} // namespace vendaro::test
