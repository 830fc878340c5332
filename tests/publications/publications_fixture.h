#pragma once
// A fresh program with the main window, the price tab and the publication tabs in a fresh
// application folder, and a small price grid with categories, brands, goods without a
// price, stock marks and an ordered row.
#include "window_fixture.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace vendaro::test {

enum class Kind { Category, Brand, Goods };
struct PriceLine {
    Kind kind;
    QString name, price, stock, order;
};

// 1 Кат A; 2 Марка A1; 3..6 goods (5 without a price, 6 ordered); 7 Марка A2; 8, 9 goods;
// 10 Кат B directly followed by 11 Кат C; 12 Марка C1, the last brand; 13, 14 goods.
inline std::vector<PriceLine> SmallPrice()
{
    return {
        {Kind::Category, "Кат A", {}, {}, {}},
        {Kind::Brand, "Марка A1", {}, {}, {}},
        {Kind::Goods, "Товар 3", "100 p.", "V", {}},
        {Kind::Goods, "Товар 4", "200 p.", "x", {}},
        {Kind::Goods, "Товар 5", {}, "V", {}},
        {Kind::Goods, "Товар 6", "300 p.", "V", zakaz::kMark},
        {Kind::Brand, "Марка A2", {}, {}, {}},
        {Kind::Goods, "Товар 8", "400 p.", "V", {}},
        {Kind::Goods, "Товар 9", "500 p.", "v", {}},
        {Kind::Category, "Кат B", {}, {}, {}},
        {Kind::Category, "Кат C", {}, {}, {}},
        {Kind::Brand, "Марка C1", {}, {}, {}},
        {Kind::Goods, "Товар 13", "600 p.", "V", {}},
        {Kind::Goods, "Товар 14", "700 p.", {}, {}},
    };
}

struct PublicationsFixture : WindowFixture {

    void SetUp() override
    {
        WindowFixture::SetUp();
        BuildPriceTab(*main);
        BuildSkladTab(*main);
        BuildPricePrintTab(*main);
    }

    FlexGrid& price() { return *main->Flex1; }

    // The lines as rows 1 .. n of the price grid with their prices with sales tax, the
    // category list of the price-print tab, and the selection started afresh.
    void setPrice(const std::vector<PriceLine>& lines)
    {
        FlexGrid& g = price();
        g.setRows(int(lines.size()) + 1);
        main->Combo5->clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            const int r = int(i) + 1;
            const PriceLine& l = lines[i];
            const QString np = l.price.isEmpty() ? QString() : l.price;
            g.setRowTexts(r, {QString::number(r), l.name, l.stock, QString(), l.price, np, l.order,
                              QString()});
            if (l.kind == Kind::Category) {
                g.setCellBackColor(r, price::ColName, price::kCategoryBack);
                main->Combo5->addItem(l.name);
            } else if (l.kind == Kind::Brand) {
                g.setCellBackColor(r, price::ColName, price::kBrandBack);
            }
        }
        PriceData().PriceRows = int32_t(lines.size());
        ResetSelection();
    }

    void chooseCategory(const QString& name)
    {
        const int k = main->Combo5->findText(name);
        ASSERT_GE(k, 0) << name.toStdString();
        main->Combo5->setCurrentIndex(k);
        main->Combo5_Click();
    }
    void chooseBrand(const QString& name)
    {
        const int k = main->Combo6->findText(name);
        ASSERT_GE(k, 0) << name.toStdString();
        main->Combo6->setCurrentIndex(k);
        main->Combo6_Click();
    }

    // The rule "Все" over a category's range, as "Выбор" runs it.
    void selectAll(const QString& category)
    {
        chooseCategory(category);
        main->Option[3]->setChecked(true);
        main->Command11_Click();
    }

    std::set<int> selected()
    {
        std::set<int> rows;
        for (int r = 0; r < price().Rows(); ++r)
            if (IsSelected(r))
                rows.insert(r);
        return rows;
    }
};

} // namespace vendaro::test
