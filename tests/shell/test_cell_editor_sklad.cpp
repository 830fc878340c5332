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
#include "testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace
} // namespace vendaro::test
