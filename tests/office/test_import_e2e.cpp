// From the toolbar to the price grid: "Импорт", a script, the supplier's sample workbook,
// "Ок"; the grid keeps the old list until "Обнов." shows the new one.
#include "catalogue/frm_import.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/gradbutton.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "test_import_fixture.h"
#include "testenv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

TEST(ImportEndToEnd, SampleWorkbookReachesThePriceGridOnUpdateOnly)
{
    test::TempAppFolder app;
    Program program;
    ScopedDialogResponder dialogs;
    Main main;
    program.main = &main;
    BuildPriceTab(main);
    Settings().VisNone = 1; // absent goods shown too: every line of the list is in the grid
    Settings().NacenkaPercent = 0;
    Settings().NpPercent = 0;

    LoadPrice();
    FlexGrid& grid = *main.Flex1;
    const QString oldFirst = grid.TextMatrix(1, price::ColName);
    const int oldRows = grid.Rows();

    ShowImport();
    frmImport* form = App().state<ImportState>().form.data();
    ASSERT_NE(form, nullptr);
    form->Combo1->setCurrentIndex(form->Combo1->findText("import_NIX"));
    dialogs.push(DialogAnswer::file(app.file(paths::kImportScripts + "sample_NIX.xls")));
    form->Command2->click();
    form->Command1->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.calls().size(), 1u) << "only the file choice was shown";
    EXPECT_EQ(App().state<ImportState>().form.data(), nullptr);

    // The import itself leaves the grid alone.
    EXPECT_EQ(grid.TextMatrix(1, price::ColName), oldFirst);
    EXPECT_EQ(grid.Rows(), oldRows);

    main.cmdUpdate->click();
    QCoreApplication::processEvents();
    const auto expected = test::SampleExpectation();
    ASSERT_EQ(expected.size(), 29u);
    // Lines 1 to 28, one past-the-end line shown with VisNone, and the spare row.
    ASSERT_EQ(grid.Rows(), int(expected.size()) + 2);
    for (size_t i = 1; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid.TextMatrix(int(i), price::ColName), expected[i][0]);
        const QString mark = expected[i].value(1);
        const bool heading = mark == "m" || mark == "m1";
        EXPECT_EQ(grid.TextMatrix(int(i), price::ColMark), heading ? QString() : mark);
        if (!heading) {
            EXPECT_EQ(grid.TextMatrix(int(i), price::ColWarranty), expected[i][3]);
            EXPECT_FALSE(grid.TextMatrix(int(i), price::ColPrice).isEmpty());
        }
    }
    EXPECT_EQ(grid.TextMatrix(3, price::ColPrice), QStringLiteral("7304 p.")); // 7300 is above 70: + 4
    QStringList categories;
    for (int i = 0; i < main.Combo1->count(); ++i)
        categories << main.Combo1->itemText(i);
    EXPECT_EQ(categories, (QStringList{"Процессоры", "Материнские платы", "Оперативная память",
                                       "Накопители SSD"}));
    program.main = nullptr;
}

} // namespace
