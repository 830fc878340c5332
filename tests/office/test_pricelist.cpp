// The printed price list made by "Оформить" in the real office and read back from the saved
// working copy; sheet 1 is turned into a picture to look at.
#include "../publications/publications_fixture.h"
#include "office_fixture.h"

#include "catalogue/price.h"
#include "platform/office/excel.h"
#include "shell/files.h"
#include "shell/paths.h"
#include "shell/progress.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

namespace vendaro::test {
namespace {

using namespace office;

struct PriceListOffice : PublicationsFixture {
    QString copy() const { return folder.file(paths::kTemp + QStringLiteral("price.xls")); }
    QString tpl() const { return folder.file(paths::kPrint + QStringLiteral("price.xls")); }
    void SetUp() override
    {
        PublicationsFixture::SetUp();
        QFile::remove(tpl());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VENDARO_SOURCE_DIR "/baza/print/price.xls"), tpl()));
        Settings().PrintFontSize = 6;
    }
    // "Оформить" of the price-print tab on show, clicked.
    void clickMake()
    {
        main->show();
        ASSERT_TRUE(ClickTab(main->SSTab1, Main::TabPricePrint));
        ASSERT_TRUE(Click(main->Command13));
    }
};

TEST_F(PriceListOffice, SheetsCellsAndShadingReadBack)
{
    setPrice(SmallPrice());
    selectAll(QStringLiteral("Кат A"));
    main->Text11->setText(QStringLiteral("Строка \"один\""));
    clickMake();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
    ASSERT_TRUE(QFile::exists(copy()));

    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(copy());
    ASSERT_TRUE(wb.IsValid());
    QStringList names;
    for (int s = 1; s <= 6; ++s)
        names << pricelist::SheetName(s);
    EXPECT_EQ(wb.SheetNames(), names);
    XlWorksheet s1 = wb.Worksheets(QStringLiteral("Печать 1"));
    const Table block = s1.Range(QStringLiteral("A8:C15")).Values();
    EXPECT_EQ(block[0][0].toString(), QStringLiteral("Кат A"));
    EXPECT_EQ(block[1][0].toString(), QStringLiteral("Марка A1"));
    EXPECT_EQ(block[2][0].toString(), QStringLiteral("Товар 3"));
    EXPECT_EQ(block[2][1].toString(), QStringLiteral("100"));
    // Товар 5 has no price: a grey heading; Товар 6 is ordered and selected.
    EXPECT_EQ(block[4][0].toString(), QStringLiteral("Товар 5"));
    EXPECT_EQ(block[5][0].toString(), QStringLiteral("Товар 6"));
    EXPECT_EQ(block[6][0].toString(), QStringLiteral("Марка A2"));
    EXPECT_EQ(s1.Range(QStringLiteral("A8")).Interior().Color(), pricelist::kShade);
    EXPECT_EQ(s1.Range(QStringLiteral("C9")).Interior().Color(), pricelist::kShade);
    EXPECT_EQ(s1.Range(QStringLiteral("A10")).Interior().Color(), -1);
    EXPECT_EQ(s1.Range(QStringLiteral("A12")).Interior().Color(), pricelist::kShade);
    EXPECT_EQ(s1.Range(QStringLiteral("A6")).Text(), QStringLiteral("Строка \"один\""));
    EXPECT_EQ(s1.Range(QStringLiteral("F6")).Text(), QStringLiteral("Лист 1"));
    EXPECT_EQ(s1.Range(QStringLiteral("A10")).Font().Size(), 6);
    EXPECT_EQ(s1.Range(QStringLiteral("A6")).Font().Size(), 8);
    XlWorksheet s2 = wb.Worksheets(QStringLiteral("Печать 2"));
    EXPECT_EQ(s2.Range(QStringLiteral("F6")).Text(), QString());
    // Grid lines also where nothing was written.
    EXPECT_EQ(s2.Range(QStringLiteral("M58")).Borders(xlBorderBottom).LineStyle(), xlContinuous);
    EXPECT_EQ(s1.Range(QStringLiteral("A7")).Borders(xlBorderLeft).LineStyle(), xlLineStyleNone);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet1.pdf"));
    ASSERT_TRUE(Ok(s1.ExportPdf(pdf)));
    wb.Close(false);
    QPdfDocument doc;
    doc.load(pdf);
    ASSERT_GE(doc.pageCount(), 1);
    const QSizeF pt = doc.pagePointSize(0);
    doc.render(0, (pt * 2).toSize()).save(screenshotPath(QStringLiteral("pricelist_sheet1")));
}

// The bar moves with the entries: at each change of the percentage the build draws it and
// lets the window's events run, so a timer sees every percentage on the way.
// A data folder without its temp folder gets it, as the documents and the tags do.
TEST_F(PriceListOffice, AMissingTempFolderIsMade)
{
    setPrice(SmallPrice());
    selectAll(QStringLiteral("Кат A"));
    ASSERT_TRUE(QDir(folder.file(paths::kTemp)).removeRecursively());
    main->Command13_Click();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
    EXPECT_TRUE(QFile::exists(copy()));
}

TEST_F(PriceListOffice, TheBarMovesAtEveryPercent)
{
    std::vector<PriceLine> lines{{Kind::Category, "Кат A", {}, {}, {}}};
    for (int i = 1; i <= 300; ++i)
        lines.push_back({Kind::Goods, QStringLiteral("Товар %1").arg(i), QStringLiteral("%1 p.").arg(100 + i), "V", {}});
    setPrice(lines);
    selectAll(QStringLiteral("Кат A"));
    std::set<int> seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] { seen.insert(Progress().Percent); });
    poll.start();
    clickMake();
    poll.stop();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
    for (int percent = 1; percent <= 100; ++percent)
        EXPECT_TRUE(seen.count(percent)) << percent;
    EXPECT_EQ(Progress().Percent, 0) << "back to 0 at the end";
}

// The whole sample price list on paper at the default size 6: every goods name prints whole
// (none is cut at the price beside it), a sheet on two landscape pages, blocks 1 and 2 on
// the first and 3 and 4 on the second; the pages are kept as pictures to look at.
TEST_F(PriceListOffice, EverySampleNamePrintsWhole)
{
    Settings().VisNone = 1;  // the goods marked absent too
    LoadPrice();
    for (int k = 0; k < main->Combo5->count(); ++k)
        selectAll(main->Combo5->itemText(k));
    QStringList names;
    const FlexGrid& g = price();
    for (int r = 1; r <= PriceData().PriceRows; ++r)
        if (IsSelected(r) && !g.TextMatrix(r, price::ColPrice).isEmpty())
            names << g.TextMatrix(r, price::ColName);
    ASSERT_GT(names.size(), 380);
    clickMake();
    ASSERT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();

    QTemporaryDir dir;
    QString all;
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(copy());
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE(s);
            XlWorksheet ws = wb.Worksheets(pricelist::SheetName(s));
            XlPageSetup page = ws.PageSetup();
            EXPECT_EQ(page.Orientation(), int(xlLandscape));
            const QString pdf = dir.filePath(QStringLiteral("sheet%1.pdf").arg(s));
            ASSERT_TRUE(Ok(ws.ExportPdf(pdf)));
            QPdfDocument doc;
            ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
            EXPECT_EQ(doc.pageCount(), 2);
            for (int p = 0; p < doc.pageCount(); ++p) {
                const QString text = PdfText(pdf, {QStringLiteral("-f"), QString::number(p + 1),
                                                   QStringLiteral("-l"), QString::number(p + 1)});
                all += text;
                // The first page holds blocks 1 and 2, the second 3 and 4.
                const Table cells = ws.Range(p == 0 ? QStringLiteral("A20:A20") : QStringLiteral("I20:I20")).Values();
                const QString probe = cells.value(0).value(0).toString();
                if (!probe.isEmpty()) {
                    EXPECT_TRUE(text.contains(probe)) << p << " " << probe.toStdString();
                }
                const QSizeF pt = doc.pagePointSize(p);
                doc.render(p, (pt * 2).toSize())
                    .save(screenshotPath(QStringLiteral("pricelist_sample_sheet%1_page%2").arg(s).arg(p + 1)));
            }
        }
        wb.Close(false);
    }
    // A name cut at the next cell would lose its end on paper.
    all.remove(QRegularExpression(QStringLiteral("\\s+")));
    int cut = 0;
    for (QString n : names)
        if (!all.contains(n.remove(QRegularExpression(QStringLiteral("\\s+")))) && ++cut <= 5)
            ADD_FAILURE() << "not whole on paper: " << n.toStdString();
    EXPECT_EQ(cut, 0);
}

TEST_F(PriceListOffice, MissingTemplateMakesNothingAndRemovesTheOldList)
{
    setPrice(SmallPrice());
    ASSERT_TRUE(WriteFile(copy(), "old"));
    QFile::remove(tpl());
    clickMake();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Не найден файл !")));
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_TRUE(main->SSTab1->isEnabled()) << "the busy lock is released";
}

TEST_F(PriceListOffice, TemplateWithoutASheetIsRefused)
{
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(tpl());
        ASSERT_TRUE(Ok(wb.DeleteSheet(6)));
        ASSERT_TRUE(Ok(wb.Close(true)));
    }
    setPrice(SmallPrice());
    clickMake();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("Печать 6")));
    EXPECT_FALSE(QFile::exists(copy()));
}

} // namespace
} // namespace vendaro::test
