// The price tab with the sample data, as the operator sees it.
#include "test_price_fixture.h"

#include "catalogue/navigation.h"
#include "platform/picturebox.h"
#include "shell/cell_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace vendaro::test {
namespace {

using PriceScreen = PriceFixture;

TEST_F(PriceScreen, SampleListWithCategoryJumpTipAndEditor)
{
    LoadSettings();  // the first run's defaults: markup 15, sales tax 5, absent goods grey
    main->show();
    main->activateWindow();
    LoadPrice();
    QApplication::processEvents();
    FlexGrid& g = grid();
    ASSERT_GT(PriceData().PriceRows, 300);
    EXPECT_EQ(main->Combo1->count(), 17);
    main->grab().save(screenshotPath(QStringLiteral("price_tab")));

    const int video = main->Combo1->findText(QStringLiteral("Видеокарты"));
    ASSERT_GE(video, 0);
    main->Combo1->setCurrentIndex(video);
    emit main->Combo1->activated(video);
    EXPECT_GE(main->Combo2->count(), 2);
    EXPECT_EQ(g.TextMatrix(g.TopRow(), 1), QStringLiteral("Видеокарты"));
    EXPECT_EQ(g.cellBackColor(g.TopRow(), 1), 1);

    // A name clicked, and a quantity being typed two lines further down.
    const int row = g.TopRow() + 3;
    g.setRow(row);
    g.setCol(1);
    main->Flex1_MouseDown(flex::LeftButton, 0, 3000, float(g.CellTop() + 120));
    ASSERT_TRUE(main->PicTip->isVisible());
    g.setRow(row + 2);
    g.setCol(7);
    EditCell(QStringLiteral("price"));
    ASSERT_TRUE(main->txtEditPrice->isVisible());
    main->txtEditPrice->setText(QStringLiteral("2"));
    QApplication::processEvents();
    main->grab().save(screenshotPath(QStringLiteral("price_tab_category")));
}

} // namespace
} // namespace vendaro::test
