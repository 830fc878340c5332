#pragma once
// A fresh program with its main window and the warehouse tab in a fresh application folder,
// and helpers that write and read the warehouse file as a table of texts.
#include "window_fixture.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QDate>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>

namespace vendaro::test {

using Rows = QVector<QStringList>;

inline bool WriteTable(const QString& path, const Rows& rows) { return WriteVdbTable(path, rows); }

inline Rows ReadTable(const QString& path) { return ReadVdbTable(path); }

inline QString At(const Rows& rows, int col, int row)
{
    return row < rows.size() ? rows[row].value(col) : QString();
}

inline QString Today() { return ShortDate(QDate::currentDate()); }

// Row 0 unused, row 1 the date, then the data rows.
inline Rows SkladTable(const QString& date, const Rows& data)
{
    Rows rows{{QStringLiteral("Наименование")}, {"", "", "", "", "", "", date}};
    rows += data;
    return rows;
}

// A goods row: name, the two prices, the opening balance and the day's income, expense at
// the price and expense at the taxed price.
inline QStringList Goods(const QString& name, const QString& price, const QString& priceNp,
                         const QString& opening = {}, const QString& income = {},
                         const QString& expense = {}, const QString& expenseNp = {})
{
    return {name, price, priceNp, "", "", "", income, expense, expenseNp, opening};
}
inline QStringList Category(const QString& name) { return {name}; }

struct SkladFixture : WindowFixture {

    void SetUp() override
    {
        WindowFixture::SetUp();
        BuildSkladTab(*main);
    }


    FlexGrid& grid() { return *main->FlexSklad; }
    QString skladFile() const { return folder.file(QStringLiteral("baza/Sklad.vdb")); }
    void write(const Rows& rows) { ASSERT_TRUE(WriteTable(skladFile(), rows)); }
    Rows file() const { return ReadTable(skladFile()); }
    int32_t lastRow() { return SkladData().SkladLastRow; }
    // "Изменить" (the outside editor) of the warehouse tab on show, clicked.
    void clickEdit()
    {
        main->show();
        ASSERT_TRUE(ClickTab(main->SSTab1, Main::TabSklad));
        ASSERT_TRUE(Click(main->Command7));
    }
};

} // namespace vendaro::test
