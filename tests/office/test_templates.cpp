// The shipped journal workbooks have the sheets and headings their readers rely on, and
// print without the office's own page header and footer.
#include "platform/office/excel.h"
#include "testenv.h"

#include <gtest/gtest.h>

using namespace vendaro;
using namespace vendaro::office;

namespace {

TEST(Templates, SalesBookAndOfficeJournalsHaveTheirSheets)
{
    struct Case {
        const char* file;
        QStringList sheets;
        QString firstHeading;
    } cases[] = {
        {"baza/book.xls", {"Приход", "Расход"}, "Наименование"},
        {"baza/print/book.xls", {"Приход", "Расход"}, "Наименование"},
        {"baza/office.xls", {"Офисные расходы", "Сотрудники", "Услуги", "Записная книжка"}, ""},
    };
    test::TempAppFolder app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExcelApp x;
        Status st;
        auto wb = x.Workbooks().Open(app.file(c.file), &st);
        ASSERT_EQ(st, Status::Ok);
        EXPECT_EQ(wb.SheetNames(), c.sheets);
        EXPECT_EQ(wb.ActiveSheet().Index(), 1);
        for (int k = 1; k <= c.sheets.size(); ++k) {
            auto ws = wb.Worksheets(k);
            // Title and column headings only: the first posting's date row is row 4.
            EXPECT_EQ(ws.UsedRange().Rows().Count(), 2);
            EXPECT_TRUE(ws.Cells(1, 1).Font().Bold());
            EXPECT_FALSE(ws.Cells(2, 1).Text().isEmpty());
            // On paper: no page header or footer of the office's own, A4, one page across.
            XlPageSetup page = ws.PageSetup();
            EXPECT_FALSE(page.HeaderOn()) << k;
            EXPECT_FALSE(page.FooterOn()) << k;
            EXPECT_EQ(page.PaperSize(), int(xlPaperA4)) << k;
            EXPECT_EQ(page.FitToPagesWide(), 1) << k;
            // Goods names wrap in the whole column, far below the headings too.
            if (!c.firstHeading.isEmpty()) {
                EXPECT_TRUE(ws.Cells(1000, 1).WrapText()) << k;
            }
        }
        if (!c.firstHeading.isEmpty()) {
            EXPECT_EQ(wb.Worksheets(2).Cells(2, 1).Text(), c.firstHeading);
        }
    }
}

TEST(Templates, AFreshSalesBookIsTheShippedOne)
{
    test::TempAppFolder app;
    const QByteArray book = test::ReadFile(app.file("baza/book.xls"));
    EXPECT_FALSE(book.isEmpty());
    EXPECT_EQ(test::ReadFile(app.file("baza/print/book.xls")), book);
}

// The price tags' template: the program pastes design blocks onto "Print" and addresses
// their text boxes by number, so their counts and order are what it relies on.
TEST(Templates, PriceTagDesignsHaveTheirBoxesAndBands)
{
    test::TempAppFolder app;
    ExcelApp x;
    Status st;
    auto wb = x.Workbooks().Open(app.file("baza/print/cennic.xls"), &st);
    ASSERT_EQ(st, Status::Ok);
    EXPECT_EQ(wb.SheetNames(), (QStringList{"Print", "Cennic"}));
    auto print = wb.Worksheets(1);
    auto cennic = wb.Worksheets(QStringLiteral("Cennic"));
    EXPECT_EQ(print.Shapes().Count(), 0);

    struct Design {
        const char* block;
        int boxes;
        bool firmBox; // else the firm text goes into the block's top-left cell
    } designs[] = {{"A2:C7", 2, true},   {"E2:G7", 2, true},   {"A9:C14", 2, true},
                   {"E9:G14", 2, true},  {"A16:C21", 3, true}, {"E16:G21", 3, false},
                   {"A23:C28", 2, true}, {"E23:G28", 1, false}};
    // The sheet's shapes in their order, each with the design block it is anchored in.
    QVector<int> owner;
    QVector<XlShape> shapes;
    for (int k = 1; k <= cennic.Shapes().Count(); ++k) {
        XlShape s = cennic.Shapes().Item(k);
        const XlRange at = s.AnchorCell();
        int found = 0;
        for (int n = 1; n <= 8 && at.IsValid(); ++n) {
            const XlRange b = cennic.Range(designs[n - 1].block);
            if (at.Row() >= b.Row() && at.Row() < b.Row() + 6 && at.Column() >= b.Column()
                && at.Column() < b.Column() + 3)
                found = n;
        }
        EXPECT_NE(found, 0) << "shape " << k << " lies outside every block";
        owner << found;
        shapes << s;
    }
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(testing::Message() << "Ценник " << n);
        const Design& d = designs[n - 1];
        QVector<XlShape> own;
        for (int k = 0; k < shapes.size(); ++k)
            if (owner[k] == n)
                own << shapes[k];
        ASSERT_EQ(own.size(), d.boxes);
        EXPECT_TRUE(own[0].CharactersText().startsWith(QStringLiteral("Цена: ")))
            << own[0].CharactersText().toStdString();
        const XlRange block = cennic.Range(d.block);
        const QString corner = cennic.Cells(block.Row(), block.Column()).Text();
        if (d.firmBox) {
            EXPECT_EQ(own[1].CharactersText(), QStringLiteral("Название фирмы"));
            EXPECT_TRUE(corner.isEmpty());
        } else {
            EXPECT_EQ(corner, QStringLiteral("Название фирмы"));
        }
        // The name cell: the block's fourth row, first cell, wrapping long names.
        const XlRange name = cennic.Cells(block.Row() + 3, block.Column());
        EXPECT_FALSE(name.Text().isEmpty());
        EXPECT_TRUE(name.WrapText());
        // Every block looks as its band will on paper.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(cennic.Rows(block.Row() + k).RowHeight(), cennic.Rows(2 + k).RowHeight(), 0.1) << k;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(cennic.Cells(1, block.Column() + c).ColumnWidth(), cennic.Cells(1, 1 + c).ColumnWidth(), 0.01);
    }

    // On "Print": three tags across within the margins of A4, gaps in D and H; whole
    // bands down the page, the page break falling between two bands.
    XlPageSetup page = print.PageSetup();
    EXPECT_EQ(page.PaperSize(), int(xlPaperA4));
    EXPECT_EQ(page.Orientation(), int(xlPortrait));
    EXPECT_FALSE(page.HeaderOn());
    EXPECT_FALSE(page.FooterOn());
    for (int c = 1; c <= 11; ++c) {
        const int inBlock = (c - 1) % 4; // 3: a gap
        EXPECT_NEAR(print.Cells(1, c).ColumnWidth(), cennic.Cells(1, inBlock == 3 ? 4 : inBlock + 1).ColumnWidth(), 0.01) << c;
    }
    const double a4Width = 210 / 25.4 * 72, a4Height = 297 / 25.4 * 72;
    EXPECT_LE(print.Range("A1:K1").Width(), a4Width - page.LeftMargin() - page.RightMargin());
    const double band = cennic.Range("A1:A8").Height();
    const double tall = a4Height - page.TopMargin() - page.BottomMargin();
    const int bands = int(tall / band);
    EXPECT_GE(bands, 5);
    // The next band's gap row does not fit, so the page ends with a whole band.
    EXPECT_GT(bands * band + cennic.Rows(1).RowHeight(), tall);
    EXPECT_NEAR(cennic.Rows(1).RowHeight(), cennic.Rows(8).RowHeight(), 0.1);
}

} // namespace
