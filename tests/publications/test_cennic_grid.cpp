// The tag grid: its rows from the warehouse grid, the choice by click, "Выбрать все" and
// Ctrl+V, and the design list.
#include "publications_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

namespace vendaro::test {
namespace {

// Drives the tag grid through its window handlers and checks its cells against the chosen flags. A
// test fills the warehouse grid with setSklad, carries it over with LoadCennic, and then acts
// through a click, the button or the key handler. The click and key handlers are given no usable
// position, so the current row and column of the tag grid must be set before they run.
struct CennicGrid : PublicationsFixture {
    void SetUp() override
    {
        PublicationsFixture::SetUp();
        BuildCennicTab(*main);
        // After this call the design list holds eight entries and CennicType is empty;
        // DesignListAndTabPicture checks both.
        InitCennicTypes();
    }
    FlexGrid& tags() { return *main->FlexCennic; }
    // Warehouse rows 2 .. n + 1: name and price with sales tax; a category has no price.
    void setSklad(const std::vector<std::pair<QString, QString>>& rows)
    {
        FlexGrid& g = *main->FlexSklad;
        // Two rows above the goods and one empty row below them: five goods take rows 2 to 6 of
        // eight.
        g.setRows(int(rows.size()) + 3);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 2;
            g.setRowTexts(r, {rows[i].first, QString(), rows[i].second});
            g.setCellBackColor(r, 0, rows[i].second.isEmpty() ? 1 : RGB(255, 255, 255));
        }
        // The index of the last filled row, not a count: five goods give 6. An empty list gives 1,
        // which lies before the first goods row, so nothing is loaded.
        SkladData().SkladLastRow = int32_t(rows.size() + 1);
    }
    void click(int row)
    {
        tags().setRow(row);
        tags().setCol(2);
        main->FlexCennic_MouseDown(flex::LeftButton, 0, 0, 0);
    }
};

TEST_F(CennicGrid, NamedWarehouseRowsFollowEachOther)
{
    // The two rows without a name are dropped, even the one with a price. Three named rows, the
    // header and the empty last row make the five rows expected below.
    setSklad({{"Процессоры", ""}, {"", ""}, {"Intel \"Core\" i5", "15750 p."}, {"", "5 p."},
              {"AMD Ryzen 5", "12600 p."}});
    LoadCennic();
    ASSERT_EQ(tags().Rows(), 5);
    EXPECT_EQ(tags().TextMatrix(0, 2), QStringLiteral("Выбор"));
    EXPECT_EQ(tags().TextMatrix(1, 0), QStringLiteral("Процессоры"));
    EXPECT_EQ(tags().cellBackColor(1, 0), 1);
    EXPECT_EQ(tags().TextMatrix(2, 0), QStringLiteral("Intel \"Core\" i5"));
    EXPECT_EQ(tags().TextMatrix(2, 1), QStringLiteral("15750 p."));
    EXPECT_EQ(tags().TextMatrix(3, 0), QStringLiteral("AMD Ryzen 5"));
    EXPECT_EQ(tags().TextMatrix(4, 0), QString()) << "the empty last row";

    // An empty warehouse: the header and one empty row.
    setSklad({});
    LoadCennic();
    EXPECT_EQ(tags().Rows(), 2);
}

TEST_F(CennicGrid, ChoiceByClickSelectAllAndPaste)
{
    setSklad({{"Процессоры", ""}, {"Intel i5", "15750 p."}, {"AMD Ryzen 5", "12600 p."}});
    LoadCennic();
    click(1);
    EXPECT_FALSE(IsCennicChosen(1)) << "a category carries no tag";
    EXPECT_TRUE(tags().cellFontBold(1, 2));
    click(2);
    EXPECT_TRUE(IsCennicChosen(2));
    EXPECT_EQ(tags().TextMatrix(2, 2), cennic::kChosen);
    EXPECT_FALSE(tags().cellPicture(2, 2).isNull());
    // A second click on the same row takes the choice back, so flag, text and picture have to
    // change together.
    click(2);
    EXPECT_FALSE(IsCennicChosen(2));
    EXPECT_EQ(tags().TextMatrix(2, 2), QString());

    // Row 3 is already chosen when "Выбрать все" runs and must stay so: the button sets the flags
    // and does not toggle them.
    click(3);
    main->Command42_Click();
    EXPECT_TRUE(IsCennicChosen(2));
    EXPECT_TRUE(IsCennicChosen(3));
    EXPECT_FALSE(IsCennicChosen(1));
    EXPECT_FALSE(IsCennicChosen(4));

    // Ctrl+V: any other text takes the choice back, "Ок" gives it.
    tags().setRow(2);
    tags().setCol(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("нет"));
    int key = 22;
    main->FlexCennic_KeyPress(key);
    EXPECT_FALSE(IsCennicChosen(2));
    EXPECT_TRUE(tags().cellPicture(2, 2).isNull());
    QGuiApplication::clipboard()->setText(cennic::kChosen);
    main->FlexCennic_KeyPress(key);
    EXPECT_TRUE(IsCennicChosen(2));
    EXPECT_FALSE(tags().cellPicture(2, 2).isNull());

    // A reload drops every choice.
    LoadCennic();
    EXPECT_FALSE(IsCennicChosen(2));
}

TEST_F(CennicGrid, DesignListAndTabPicture)
{
    ASSERT_EQ(main->cmbCennic->count(), 8);
    EXPECT_EQ(main->cmbCennic->itemText(2), QStringLiteral("Ценник 3"));
    EXPECT_EQ(Cennic().CennicType, QString());
    // Index 2 is the third design; the click handler stores its text in CennicType.
    main->cmbCennic->setCurrentIndex(2);
    main->cmbCennic_Click();
    EXPECT_EQ(Cennic().CennicType, QStringLiteral("Ценник 3"));

    setSklad({{"Процессоры", ""}, {"Intel Core i5-12400F / 6 ядер / 4.4 ГГц", "15750 p."},
              {"AMD Ryzen 5 5600", "12600 p."}});
    LoadCennic();
    click(2);
    main->resize(800, 560);
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabCennic);
    // Lets the pending show and resize events run, so that the picture is taken of a window
    // already laid out.
    QApplication::processEvents();
    main->grab().save(screenshotPath(QStringLiteral("cennic_tab")));
}

} // namespace
} // namespace vendaro::test
