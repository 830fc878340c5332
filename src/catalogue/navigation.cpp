/*
 * Moves the price grid to a chosen category or brand and shows a name in a floating tip. The two
 * walks work on the grid passed to them, while the Select functions fetch the grid, the lists and
 * the row count from the application and do nothing if a widget is missing. Choosing a category
 * also refills the brand list, which the brand walk then relies on. The tip shares Timer1 with the
 * window, whose timeout hides it.
 */
#include "catalogue/navigation.h"

#include "catalogue/price.h"
#include "platform/flexgrid.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>

#include <cmath>

namespace vendaro {

namespace {

QString chosen(const QComboBox* box)
{
    // With no list, or with nothing chosen (index -1), the result is an empty text.
    return box ? box->itemText(box->currentIndex()) : QString();
}

} // namespace

QStringList WalkPriceCategory(FlexGrid& grid, int32_t priceRows, const QString& category)
{
    QStringList brands;
    grid.setCol(price::ColName);
    bool found = false;
    for (int32_t i = 1; i <= priceRows; ++i) {
        if (!found) {
            if (grid.TextMatrix(i, price::ColName) == category) {
                grid.setTopRow(i);
                found = true;
            }
            // The heading's own row must skip the colour tests below: it has the category colour
            // and would end the walk at once.
            continue;
        }
        // CellBackColor and Text read the current cell, so the row is moved here and the column
        // was set before the loop. With the category in row 5, brands in rows 6 and 9 and the next
        // category in row 12, two names come back and row 12 stays current.
        grid.setRow(i);
        const int32_t back = grid.CellBackColor();
        if (back == price::kBrandBack)
            brands << grid.Text();
        if (back == price::kCategoryBack)
            break;
    }
    return brands;
}

void WalkPriceMarka(FlexGrid& grid, int32_t priceRows, const QString& category,
                    const QString& brand)
{
    bool passed = false;
    for (int32_t i = 1; i <= priceRows; ++i) {
        const QString name = grid.TextMatrix(i, price::ColName);
        // Tested before the category name, so a heading whose name equals the brand's cannot match
        // itself.
        if (passed && name == brand) {
            grid.setTopRow(i);
            return;
        }
        if (name == category)
            passed = true;
    }
}

void SelectPriceCategory()
{
    Main* m = App().main;
    if (!m || !m->Flex1 || !m->Combo1 || !m->Combo2)
        return;
    const QString category = chosen(m->Combo1);
    m->Combo2->clear();
    const QStringList brands = WalkPriceCategory(*m->Flex1, PriceData().PriceRows, category);
    m->Combo2->addItems(brands);
    // Nothing is chosen until the operator chooses.
    m->Combo2->setCurrentIndex(-1);
}

void SelectPriceMarka()
{
    Main* m = App().main;
    if (!m || !m->Flex1 || !m->Combo1 || !m->Combo2)
        return;
    WalkPriceMarka(*m->Flex1, PriceData().PriceRows, chosen(m->Combo1), chosen(m->Combo2));
}

void ShowPriceTip(float x, float y)
{
    Main* m = App().main;
    if (!m || !m->Flex1 || !m->PicTip || !m->Timer1)
        return;
    // Stopped before the yield, so that the timeout of an earlier tip cannot hide the new one; the
    // start at the end gives this tip a full interval.
    m->Timer1->stop();
    YieldOnce();
    PictureBox& tip = *m->PicTip;
    tip.Cls();
    const QPoint grid = m->Flex1->mapTo(m, QPoint());
    const int top = Twips(grid.y()) + int(y) - 60;
    const int left = Twips(grid.x()) + int(x) + 210;
    const QString text = m->Flex1->TextMatrix(m->Flex1->Row(), price::ColName);
    // Measured by the font alone: the tip's own surface may be empty from the last tip.
    const QFontMetrics metrics(tip.drawFont());
    const int height = int(std::lround(1.4 * metrics.height()));
    const int width = int(std::lround(1.05 * metrics.horizontalAdvance(text)));
    // Only the position is in twips and needs Px; the size comes from the font metrics in pixels.
    // A text 200 wide in a font 15 high gives 210 by 21.
    tip.setGeometry(Px(left), Px(top), width, height);
    tip.setCurrentX(0);
    tip.setCurrentY(0);
    tip.Print(text);
    tip.show();
    tip.raise();
    m->Timer1->start();
}

} // namespace vendaro
