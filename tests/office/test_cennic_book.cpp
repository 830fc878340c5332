// The price-tag workbook made by "Оформить" in the real office from the shipped template and
// read back from the saved working copy: cells, shapes and their texts by design, band
// heights, the failures; one band of each design is turned into a picture to look at.
#include "../publications/publications_fixture.h"

#include "platform/office/excel.h"
#include "shell/files.h"
#include "shell/paths.h"
#include "shell/progress.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <array>

namespace vendaro::test {
namespace {

using namespace office;

// A broken tag workbook: "Print", and "Cennic" with the eight blocks, each holding
// `boxes[n - 1]` text boxes, when asked.
void WriteTemplate(const QString& path, const std::array<int, cennic::kDesigns>& boxes, bool withDesigns = true)
{
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Add();
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with whatever file stands at the path.
    ASSERT_TRUE(Ok(wb.Worksheets(1).SetName(QStringLiteral("Print"))));
    if (withDesigns) {
        XlWorksheet d = wb.AddSheet(QStringLiteral("Cennic"));
        const double heights[8] = {6, 14, 22, 14, 30, 20, 14, 6};
        for (int k = 0; k < 8; ++k)
            d.Rows(k + 1).SetRowHeight(heights[k]);
        for (int n = 1; n <= cennic::kDesigns; ++n) {
            const XlRange block = d.Range(QString::fromLatin1(cennic::DesignOf(cennic::DesignName(n))->block));
            // Boxes are 11 points high and 12 apart, so they stack without overlap: with three,
            // the tops are 2, 14 and 26 points below the block's top. A count of 0 leaves the
            // block without boxes.
            for (int k = 0; k < boxes[size_t(n - 1)]; ++k)
                ASSERT_TRUE(d.Shapes()
                                .AddTextbox(msoTextOrientationHorizontal, block.Left() + 2,
                                            block.Top() + 2 + 12 * k, block.Width() - 4, 11)
                                .IsValid());
        }
    }
    // SetUp has already put the shipped template at this path; it is removed so that the broken
    // workbook takes its place.
    QFile::remove(path);
    ASSERT_TRUE(Ok(wb.SaveAs(path)));
    wb.Close(false);
}

// A test calls chooseTags(), then chooseDesign(), then make(), and opens copy() in a new ExcelApp.
// The checks therefore see what was saved, not the state of the program. Tests that expect a
// message call Command33_Click() directly, because make() fails on any dialog.
struct CennicBookOffice : PublicationsFixture {
    QString copy() const { return folder.file(paths::kTemp + QStringLiteral("cennic.xls")); }
    QString tpl() const { return folder.file(paths::kPrint + QStringLiteral("cennic.xls")); }

    void SetUp() override
    {
        // The base SetUp comes first: the lines below already use the main window and the folder.
        PublicationsFixture::SetUp();
        BuildCennicTab(*main);
        InitCennicTypes();
        // QFile::copy does not overwrite an existing file, so a template already at the target
        // would make the copy fail.
        QFile::remove(tpl());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VENDARO_SOURCE_DIR "/baza/print/cennic.xls"), tpl()));
        main->Text27->setText(QStringLiteral("ООО \"Вектор\""));
    }

    // n priced warehouse rows after a category, every priced one chosen when asked.
    void chooseTags(int n, bool choose = true)
    {
        // Row 2 is the category, with a name and no price, and the goods start at row 3. For n = 5
        // the grid gets 9 rows, the goods take rows 3 to 7 with prices from "1000 p." to "5000
        // p.", and SkladLastRow is 7, the last goods row.
        FlexGrid& w = *main->FlexSklad;
        w.setRows(n + 4);
        w.setRowTexts(2, {QStringLiteral("Мониторы")});
        for (int i = 0; i < n; ++i)
            w.setRowTexts(i + 3, {name(i), QString(), QStringLiteral("%1 p.").arg(1000 * (i + 1))});
        SkladData().SkladLastRow = n + 2;
        LoadCennic();
        if (choose)
            main->Command42_Click();
    }
    // The index counts from 0 and the name from 1: name(0) is "Монитор 1 "Samsung"". The quotes
    // are there on purpose, so each comparison also shows that they reach the cell unchanged.
    static QString name(int i) { return QStringLiteral("Монитор %1 \"Samsung\"").arg(i + 1); }

    void chooseDesign(int n)
    {
        // findText gives -1 for a name that is not in the list, and that would clear the selection
        // instead of choosing a design.
        main->cmbCennic->setCurrentIndex(main->cmbCennic->findText(cennic::DesignName(n)));
        main->cmbCennic_Click();
    }

    // "Оформить"; no message expected.
    void make()
    {
        main->Command33_Click();
        // The text after << is evaluated only when the check fails, so front() is not reached on
        // an empty list. Dialogs add up over a test, so a loop that calls make() has to clear them
        // first.
        EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
        EXPECT_TRUE(main->SSTab1->isEnabled()) << "the busy lock is released";
        EXPECT_EQ(Progress().Percent, 0);
    }
    // The latest dialog's text, or an empty string when there was none; after two failures it is
    // the second one's.
    QString message() const { return dialogs.calls().empty() ? QString() : dialogs.calls().back().text; }
};

TEST_F(CennicBookOffice, FiveTagsOfTheFirstDesign)
{
    chooseTags(5);
    chooseDesign(1);
    make();
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(copy());
    ASSERT_TRUE(wb.IsValid());
    XlWorksheet print = wb.Worksheets(1);
    XlWorksheet designs = wb.Worksheets(QStringLiteral("Cennic"));
    EXPECT_EQ(print.Name(), QStringLiteral("Print"));
    // Blocks are four columns wide and eight rows high, three to a band. Tag i has its name in row
    // 5 + 8 * (i / 3), so the fourth tag (i = 3) starts the second band at A13 and the fifth is at
    // E13.
    const char* names[] = {"A5", "E5", "I5", "A13", "E13"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(print.Range(QString::fromLatin1(names[i])).Text(), name(i)) << names[i];
    // The sixth place on the page has no tag and must stay blank.
    EXPECT_EQ(print.Range(QStringLiteral("I13")).Text(), QString());
    XlShapes shapes = print.Shapes();
    // Two boxes for each of five tags. Items count from 1 and follow the order of the tags, price
    // before firm: tag i owns items 2i + 1 and 2i + 2, so the fourth tag has 7 and 8.
    ASSERT_EQ(shapes.Count(), 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shapes.Item(2 * i + 1).CharactersText(), QStringLiteral("Цена: %1 p.").arg(1000 * (i + 1)));
        EXPECT_EQ(shapes.Item(2 * i + 2).CharactersText(), QStringLiteral("ООО \"Вектор\""));
    }
    // The fourth tag's boxes went with its block to A10.
    const XlRange anchor = shapes.Item(7).AnchorCell();
    EXPECT_GE(anchor.Row(), 10);
    EXPECT_LE(anchor.Row(), 15);
    EXPECT_LE(anchor.Column(), 3);
    // The eight design rows repeat down the page: row 8 is compared with design row 8, row 9 with
    // row 1 and row 16 with row 8 again. The second band must have the heights too, not just the
    // first.
    for (int row = 1; row <= 16; ++row)
        EXPECT_NEAR(print.Rows(row).RowHeight(), designs.Rows((row - 1) % 8 + 1).RowHeight(), 0.1) << row;
    wb.Close(false);
}

TEST_F(CennicBookOffice, ShapeMapOfEachDesignFamily)
{
    struct Case {
        int design, perBlock;
        bool firmInCell;
    };
    // The cases differ in the boxes per block and in whether the firm goes into a cell or the
    // second box. Design 8 has a single box, for the price, so its firm can only be in a cell.
    for (const Case c : {Case{5, 3, false}, Case{6, 3, true}, Case{8, 1, true}, Case{7, 2, false}}) {
        SCOPED_TRACE(c.design);
        // The fixture lives through all four passes, so dialogs are cleared and the tags and
        // design chosen anew in each.
        dialogs.clear();
        chooseTags(4);
        chooseDesign(c.design);
        make();
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(copy());
        XlWorksheet print = wb.Worksheets(1);
        XlShapes shapes = print.Shapes();
        ASSERT_EQ(shapes.Count(), 4 * c.perBlock);
        const char* firmCells[] = {"A2", "E2", "I2", "A10"};
        for (int i = 0; i < 4; ++i) {
            // The price is the first box of its block. In design 5 the fourth tag (i = 3) has its
            // price in item 10, the firm in 11 and the spare box in 12.
            EXPECT_EQ(shapes.Item(c.perBlock * i + 1).CharactersText(),
                      QStringLiteral("Цена: %1 p.").arg(1000 * (i + 1)));
            if (c.firmInCell) {
                EXPECT_EQ(print.Range(QString::fromLatin1(firmCells[i])).Text(), QStringLiteral("ООО \"Вектор\""));
            } else {
                EXPECT_EQ(shapes.Item(c.perBlock * i + 2).CharactersText(), QStringLiteral("ООО \"Вектор\""));
            }
            // Boxes beyond the price and the firm receive nothing.
            for (int k = c.firmInCell ? 2 : 3; k <= c.perBlock; ++k)
                EXPECT_NE(shapes.Item(c.perBlock * i + k).CharactersText(), QStringLiteral("ООО \"Вектор\""));
        }
        // The name's cell does not depend on the design: the fourth tag has it in A13 in all four
        // cases.
        EXPECT_EQ(print.Range(QStringLiteral("A13")).Text(), name(3));
        wb.Close(false);
    }
}

TEST_F(CennicBookOffice, PricesInTheListAndAnEmptyFirm)
{
    chooseTags(2);
    chooseDesign(3);
    // With this box checked the tags carry a fixed phrase in place of the price.
    main->Check3->setChecked(true);
    main->Text27->clear();
    // A name reworded in the grid goes on the tag as reworded.
    main->FlexCennic->setTextMatrix(2, 0, QStringLiteral("Монитор 24\"\nс подставкой"));
    make();
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(copy());
    XlWorksheet print = wb.Worksheets(1);
    XlShapes shapes = print.Shapes();
    // An empty firm does not remove its box: two tags still have two boxes each, and the firm's is
    // blank.
    ASSERT_EQ(shapes.Count(), 4);
    EXPECT_EQ(shapes.Item(1).CharactersText(), QStringLiteral("Цены в прайсе"));
    EXPECT_EQ(shapes.Item(3).CharactersText(), QStringLiteral("Цены в прайсе"));
    EXPECT_EQ(shapes.Item(2).CharactersText(), QString());
    EXPECT_EQ(print.Range(QStringLiteral("A5")).Value().toString(), QStringLiteral("Монитор 24\"\nс подставкой"));
    wb.Close(false);
}

TEST_F(CennicBookOffice, NoChosenRowsGiveThePageAsTheTemplateHasIt)
{
    chooseTags(3, false);
    chooseDesign(2);
    make();
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(copy());
    ASSERT_TRUE(wb.IsValid());
    // The run still succeeds and saves a copy, but no block is placed on the page, so it has
    // neither boxes nor names.
    EXPECT_EQ(wb.Worksheets(1).Shapes().Count(), 0);
    EXPECT_EQ(wb.Worksheets(1).Range(QStringLiteral("A5")).Text(), QString());
    wb.Close(false);
}

TEST_F(CennicBookOffice, NothingIsMadeWithoutDesignOrTemplate)
{
    chooseTags(2);
    // No design chosen yet: said, and the tags of an earlier run are gone.
    ASSERT_TRUE(WriteFile(copy(), "old"));
    main->Command33_Click();
    EXPECT_TRUE(message().contains(QStringLiteral("Не выбран тип ценника"))) << message().toStdString();
    EXPECT_FALSE(QFile::exists(copy()));

    chooseDesign(1);
    ASSERT_TRUE(WriteFile(copy(), "old"));
    QFile::remove(tpl());
    main->Command33_Click();
    // The whole text is compared: the message names the template's full path after a line break.
    EXPECT_EQ(message(), QStringLiteral("Не найден файл !\r\n") + tpl());
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_TRUE(main->SSTab1->isEnabled()) << "the busy lock is released";
    // Dialogs are not cleared between the two attempts, so the count shows that each failure was
    // told exactly once.
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(CennicBookOffice, BrokenTemplatesAreToldAndLeaveNoTags)
{
    // A page without the design sheet, and designs whose first block lacks its firm box.
    for (const bool withDesigns : {false, true}) {
        SCOPED_TRACE(withDesigns);
        dialogs.clear();
        // Only the first count matters here: block 1 gets one box where design 1 needs two. In the
        // pass without the design sheet the counts are not used.
        WriteTemplate(tpl(), {1, 2, 2, 2, 3, 3, 2, 1}, withDesigns);
        chooseTags(2);
        chooseDesign(1);
        main->Command33_Click();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_TRUE(message().contains(withDesigns ? QStringLiteral("надписей 1, а нужно 2")
                                                   : QStringLiteral("нет листа \"Cennic\"")))
            << message().toStdString();
        EXPECT_TRUE(message().endsWith(tpl()));
        EXPECT_FALSE(QFile::exists(copy()));
        EXPECT_EQ(Progress().Percent, 0);
    }
}

TEST_F(CennicBookOffice, TagsOpenInTheUsersOfficeAreLeftAlone)
{
    chooseTags(2);
    chooseDesign(1);
    make();
    const QByteArray before = ReadFile(copy());
    // LibreOffice marks an open document with a lock file of this name beside it; writing one by
    // hand makes the copy look open in another session.
    const QString lock = folder.file(paths::kTemp + QStringLiteral(".~lock.cennic.xls#"));
    ASSERT_TRUE(WriteFile(lock, "user,host,/home/user,31.12.2026 10:00,file:///home/user/.config/libreoffice/4;"));
    main->Command33_Click();
    EXPECT_TRUE(message().contains(QStringLiteral("открыты в редакторе таблиц"))) << message().toStdString();
    // Unlike the other failures, which delete the earlier copy, this one must keep it byte for
    // byte.
    EXPECT_EQ(ReadFile(copy()), before);
    EXPECT_TRUE(main->SSTab1->isEnabled());
}

// One band of three tags of every design on paper, stacked into one picture.
TEST_F(CennicBookOffice, OneBandOfEachDesignOnPaper)
{
    QTemporaryDir dir;
    std::vector<QImage> bands;
    for (int n = 1; n <= cennic::kDesigns; ++n) {
        SCOPED_TRACE(n);
        dialogs.clear();
        chooseTags(3);
        // One long name with mixed scripts and quotes, to show in the picture how each design
        // wraps it beside short ones.
        main->FlexCennic->setTextMatrix(3, 0, QStringLiteral("Клавиатура Logitech K120 \"Business\" USB, чёрная"));
        chooseDesign(n);
        make();
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(copy());
        const QString pdf = dir.filePath(QStringLiteral("band%1.pdf").arg(n));
        ASSERT_TRUE(Ok(wb.Worksheets(1).ExportPdf(pdf)));
        wb.Close(false);
        QPdfDocument doc;
        ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
        ASSERT_EQ(doc.pageCount(), 1) << "three tags across fit one page";
        const QSizeF pt = doc.pagePointSize(0);
        EXPECT_NEAR(pt.width(), 595, 3) << "A4";
        // The rendering is transparent where the page is blank.
        QImage page((pt * 2).toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read below.
            QPainter onPaper(&page);
            onPaper.drawImage(0, 0, doc.render(0, page.size()));
        }
        // The band: from the first to the last row that is not white.
        int top = -1, bottom = -1;
        // The scan of a row stops at its first pixel darker than 240, which is enough to count the
        // row. top keeps the first such row, while bottom moves on to the last.
        for (int y = 0; y < page.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x)
                if (qGray(line[x]) < 240) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        }
        ASSERT_GE(top, 0) << "the band is not blank";
        // Keeps about 10 pixels of margin around the band: top = 100 and bottom = 300 give 220
        // rows from 90. A band near the upper edge is cut from row 0.
        bands.push_back(page.copy(0, std::max(0, top - 10), page.width(), bottom - top + 20));
    }
    int height = 0;
    for (const QImage& b : bands)
        height += b.height();
    // front() needs at least one band. The ASSERTs in the loop leave the test on failure, so this
    // point is reached with one band per design.
    QImage all(bands.front().width(), height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const QImage& b : bands) {
        painter.drawImage(0, y, b);
        y += b.height();
        // The red line covers the last pixel row of the band, within its margin, so the total
        // height needs no room for separators.
        painter.setPen(Qt::red);
        painter.drawLine(0, y - 1, all.width(), y - 1);
    }
    painter.end();
    EXPECT_TRUE(all.save(screenshotPath(QStringLiteral("cennic_bands"))));
}

} // namespace
} // namespace vendaro::test
