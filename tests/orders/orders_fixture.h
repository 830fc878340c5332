#pragma once
// A fresh program with the main window, the goods tabs and the order and clients tabs in a
// fresh application folder; helpers that put goods rows into the two goods grids and that
// write and read record files as tables of texts.
#include "window_fixture.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "orders/orders.h"
#include "orders/internal.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>

namespace vendaro::test {

using Rows = QVector<QStringList>;

inline bool WriteRecords(const QString& path, const Rows& rows)
{
    QFile::remove(path);
    VdbEngine e;
    e.OpenVDB(path);
    for (int r = 0; r < rows.size(); ++r) {
        if (e.AddRow(r - 1) != VdbStatus::Ok || e.setRow(r, rows[r]) != VdbStatus::Ok)
            return false;
    }
    return e.CloseVDB() == VdbStatus::Ok;
}

inline Rows ReadRecords(const QString& path)
{
    VdbEngine e;
    e.OpenVDB(path);
    Rows rows;
    for (int r = 0; r < e.maxRow(); ++r) {
        QStringList row = e.rowCells(r);
        while (!row.isEmpty() && row.back().isEmpty())
            row.pop_back();
        rows << row;
    }
    return rows;
}

// A price-grid goods line: name, price, price with sales tax (money texts), mark, quantity.
struct GoodsLine {
    QString name, price, priceNp, mark, kol;
    bool category = false;
};

struct OrdersFixture : WindowFixture {

    void SetUp() override
    {
        // Saved orders of the sample data would change the numbers the tests expect.
        QFile::remove(klientFile());
        QFile::remove(primFile());
        WindowFixture::SetUp();
        BuildPriceTab(*main);
        BuildSkladTab(*main);
        BuildZakazTab(*main);
        BuildKlientTab(*main);
    }


    FlexGrid& price() { return *main->Flex1; }
    FlexGrid& sklad() { return *main->FlexSklad; }
    FlexGrid& zakaz() { return *main->FlexZakaz; }
    QString klientFile() const { return folder.file(QStringLiteral("baza/klient.vdb")); }
    QString primFile() const { return folder.file(QStringLiteral("baza/prim.vdb")); }

    // Rows 1 .. n of the price grid, then its spare empty row.
    void setPrice(const std::vector<GoodsLine>& lines)
    {
        FlexGrid& g = price();
        g.setRows(int(lines.size()) + 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int r = int(i) + 1;
            const GoodsLine& l = lines[i];
            g.setRowTexts(r, {QString(), l.name, QString(), QString(), l.price, l.priceNp, l.mark,
                              l.kol});
            if (l.category)
                g.setCellBackColor(r, price::ColName, price::kCategoryBack);
        }
        PriceData().PriceRows = int32_t(lines.size());
    }

    // Warehouse rows 2 .. n + 1 (name, price, price with sales tax, mark, quantity), then the
    // spare row.
    void setSklad(const std::vector<QStringList>& rows)
    {
        FlexGrid& g = sklad();
        g.setRows(int(rows.size()) + 3);
        for (size_t i = 0; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            g.setRowTexts(int(i) + 2, {r.value(0), r.value(1), r.value(2), QString(), r.value(3),
                                       r.value(4)});
        }
        SkladData().SkladLastRow = int32_t(rows.size() + 1);
    }

    QStringList zakazRow(int r)
    {
        QStringList row;
        for (int c = 0; c < zakaz().Cols(); ++c)
            row << zakaz().TextMatrix(r, c);
        return row;
    }

};

} // namespace vendaro::test
