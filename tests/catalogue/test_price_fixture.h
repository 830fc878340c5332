#pragma once
// A fresh program with its main window and the price tab in a fresh application folder, and a
// writer of price files.
#include "window_fixture.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vendaro::test {

// Row 0 is the file's heading row, never read.
inline bool WritePriceFile(const QString& path, const std::vector<QStringList>& lines)
{
    QFile::remove(path);
    VdbEngine e;
    e.OpenVDB(path);
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Наименование"), QStringLiteral("Наличие"),
                    QStringLiteral("Цена"), QStringLiteral("Гарантия")});
    rows.insert(rows.end(), lines.begin(), lines.end());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (e.AddRow(int32_t(i) - 1) != VdbStatus::Ok)
            return false;
        if (e.setRow(int32_t(i), rows[i]) != VdbStatus::Ok)
            return false;
    }
    return e.CloseVDB() == VdbStatus::Ok;
}

struct PriceFixture : WindowFixture {
    int viewZakaz = 0;

    void SetUp() override
    {
        WindowFixture::SetUp();
        BuildPriceTab(*main);
        program.hooks.ViewZakaz = [this] { ++viewZakaz; };
        auto& s = Settings();
        s.NacenkaPercent = 0;
        s.NpPercent = 0;
        s.VisNone = 0;
        s.VisNoneColor = 0;
    }


    FlexGrid& grid() { return *main->Flex1; }
    QString priceFile() const { return folder.file(QStringLiteral("baza/Data.vdb")); }

    void load(const std::vector<QStringList>& lines)
    {
        ASSERT_TRUE(WritePriceFile(priceFile(), lines));
        LoadPrice();
    }

    QStringList rowTexts(int row)
    {
        QStringList out;
        for (int c = 0; c < grid().Cols(); ++c)
            out << grid().TextMatrix(row, c);
        return out;
    }
};

// A short price list: two categories, brands, goods in stock and absent.
inline std::vector<QStringList> SmallPriceList()
{
    return {
        {"Процессоры", "m", "", ""},
        {"Intel", "m1", "", ""},
        {"Intel Core i5", "V", "10000", "36 мес."},
        {"Intel Core i9", "", "40000", "36 мес."},
        {"AMD", "m1", "", ""},
        {"AMD Ryzen 5", "V", "9000", "12 мес."},
        {"AMD Ryzen 9", "v", "30000", "12 мес."},
        {"Память", "m", "", ""},
        {"Kingston", "M1", "3000", "нет"},
        {"Kingston 16 ГБ", "V", "3500", "60 мес."},
    };
}

} // namespace vendaro::test
