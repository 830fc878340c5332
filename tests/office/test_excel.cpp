// The object layer against the real office: what is written comes back from the saved file.
#include "office_fixture.h"
#include "platform/textnum.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vendaro;
using namespace vendaro::office;

namespace {

// Writes workbooks through the ExcelApp object layer and checks what the office makes of them. The
// round-trip tests work in two stages: an inner block runs one session that fills and saves a
// file, then a new ExcelApp opens that file, so the later assertions read what was stored and not
// what the first session held in memory. The other tests stay within live sessions and check the
// statuses returned by failing calls, the row count of a used range, or the separation of two
// sessions. Calls on the application object go to the active sheet, so the order of opening,
// activating and selecting matters throughout.
class ExcelTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so its own folder, which keeps equal file names in
    // different tests apart. The ExcelApp objects are locals of the test body, so they are
    // destroyed before this member removes the folder.
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Every kind of call of the fill procedures, saved as .xls and read back in a new session.
TEST_F(ExcelTest, WorkbookWrittenWithEveryCallSurvivesXls)
{
    const QString path = file("every.xls");
    const QString picture = test::WritePicture(file("pic.png"));
    const int32_t shade = RGB(250, 250, 195);
    {
        // The scope ends this session before the file is opened again below; otherwise the checks
        // could be answered by the workbook still held here.
        ExcelApp app;
        Status st;
        auto wb = app.Workbooks().Add(&st);
        ASSERT_EQ(st, Status::Ok);
        ASSERT_EQ(app.Version().toDouble(), 12.0);
        auto second = wb.AddSheet(QStringLiteral("Расход"));
        ASSERT_TRUE(second.IsValid());
        // Activated explicitly after the second sheet is added, because the calls that follow name
        // no sheet and the read-back expects their results on sheet 1.
        ASSERT_EQ(app.Worksheets(1).Activate(), Status::Ok);

        // Cells through the application object act on the active sheet.
        EXPECT_EQ(app.Cells(1, 1).SetValue(QStringLiteral("Поставщик")), Status::Ok);
        // A string that looks like a formula must come back as these same characters. Were it
        // calculated, B1 would read 42, the sum of the number in A2 and the text in A3.
        EXPECT_EQ(app.Cells(1, 2).SetValue(QStringLiteral("=SUM(A2:A3)")), Status::Ok);
        EXPECT_EQ(app.Cells(2, 1).SetValue(42), Status::Ok);
        EXPECT_EQ(app.Cells(2, 2).SetValue(1234.5678), Status::Ok);
        auto a1 = app.Cells(1, 1);
        EXPECT_EQ(a1.Font().SetSize(14), Status::Ok);
        EXPECT_EQ(a1.Font().SetBold(true), Status::Ok);
        EXPECT_EQ(app.Cells(2, 1).Interior().SetColor(shade), Status::Ok);
        EXPECT_EQ(app.Cells(2, 2).SetHorizontalAlignment(4), Status::Ok);
        EXPECT_EQ(app.Cells(1, 2).SetHorizontalAlignment(3), Status::Ok);
        // Centred across the selection: one merged, centred cell per row.
        app.Cells(4, 1).SetValue(QStringLiteral("Заголовок"));
        EXPECT_EQ(app.Range("A4:C4").SetHorizontalAlignment(7), Status::Ok);

        // The column takes the text format before D1 gets its value. The read-back wants "007"
        // with its zeros, which a number would lose.
        EXPECT_EQ(app.Columns("D").SetNumberFormat("@"), Status::Ok);
        EXPECT_EQ(app.Cells(1, 4).SetValue(QStringLiteral("007")), Status::Ok);
        EXPECT_EQ(app.Columns("C").SetColumnWidth(20), Status::Ok);
        EXPECT_EQ(app.Columns("C").SetHorizontalAlignment(3), Status::Ok);
        EXPECT_EQ(app.Rows(3).Font().SetBold(true), Status::Ok);
        EXPECT_EQ(app.Rows(3).Font().SetSize(12), Status::Ok);
        EXPECT_EQ(app.Rows(3).SetRowHeight(30), Status::Ok);
        app.Cells(3, 1).SetValue(QStringLiteral("третья"));

        // Borders of a range are set one index at a time for the whole block; the read-back then
        // looks at single cells of it.
        auto grid = app.Range("A6:C8");
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(grid.Borders(i).SetLineStyle(1), Status::Ok);
            EXPECT_EQ(grid.Borders(i).SetWeight(2), Status::Ok);
            EXPECT_EQ(grid.Borders(i).SetColor(RGB(0, 0, 255)), Status::Ok);
        }
        app.Range("A6:C6").Interior().SetColor(RGB(0, 192, 0));
        EXPECT_EQ(app.Range("A10:B10").Merge(), Status::Ok);
        // Set before the row insert below, so the height has to travel with its row: given to row
        // 14, it is looked for on row 15.
        EXPECT_EQ(app.Range("A14:B14").SetRowHeight(25), Status::Ok);

        // A row insert moves the rows below, template rows included.
        app.Cells(12, 1).SetValue(QStringLiteral("ниже"));
        app.Cells(12, 1).Font().SetBold(true);
        // Inserting at row 11 pushes the bold text of A12 to A13 and leaves A12 empty, which the
        // read-back checks together with the height on row 15.
        EXPECT_EQ(app.Rows(11).Insert(), Status::Ok);

        // Copy, select, paste carries values and formats.
        EXPECT_EQ(app.Range("A1:B2").Copy(), Status::Ok);
        // Paste names no target and lands at the selection, so A1:B2 goes to A20:B21. The number
        // from B2 is then expected in B21 and the shading of A2 in A21.
        EXPECT_EQ(app.Cells(20, 1).Select(), Status::Ok);
        EXPECT_EQ(app.ActiveSheet().Paste(), Status::Ok);

        // The top of -2 lies above the sheet's edge and the call must still succeed. Only the
        // size, 375 by 60, is compared after reloading, not the position.
        auto shape = app.ActiveSheet().Shapes().AddPicture(picture, true, true, 2, -2, 375, 60, &st);
        EXPECT_EQ(st, Status::Ok);
        EXPECT_TRUE(shape.HasPicture());

        Table block = {{QStringLiteral("Наименование"), QStringLiteral("Кол")},
                       {QStringLiteral("=1+1"), 3},
                       {QVariant(), 2.5}};
        // The target is a single cell and the block's own size decides the area: three rows of two
        // values starting at A2 fill A2:B4, the range read back at the end. The null entry must
        // leave A4 empty.
        EXPECT_EQ(second.Cells(2, 1).SetValues(block), Status::Ok);
        EXPECT_EQ(wb.SaveAs(path), Status::Ok);
        EXPECT_EQ(wb.Close(false), Status::Ok);
    }
    ASSERT_TRUE(QFileInfo(path).size() > 0);
    // .xls files begin with the compound-document signature.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4).toHex(), "d0cf11e0");

    ExcelApp app;
    Status st;
    auto wb = app.Workbooks().Open(path, &st);
    ASSERT_EQ(st, Status::Ok);
    // The first sheet was never given a name, so its default one is taken from the sheet itself,
    // while the name of the added sheet is compared by its text.
    EXPECT_EQ(wb.SheetNames(), (QStringList{wb.Worksheets(1).Name(), QStringLiteral("Расход")}));
    auto ws = wb.Worksheets(1);
    EXPECT_EQ(ws.Cells(1, 1).Value().toString(), QStringLiteral("Поставщик"));
    EXPECT_EQ(ws.Cells(1, 2).Value().toString(), QStringLiteral("=SUM(A2:A3)"));
    EXPECT_EQ(ws.Cells(2, 1).Value().toDouble(), 42.0);
    EXPECT_DOUBLE_EQ(ws.Cells(2, 2).Value().toDouble(), 1234.5678);
    EXPECT_EQ(ws.Cells(1, 1).Font().Size(), 14.0);
    EXPECT_TRUE(ws.Cells(1, 1).Font().Bold());
    EXPECT_FALSE(ws.Cells(2, 1).Font().Bold());
    EXPECT_EQ(ws.Cells(2, 1).Interior().Color(), shade);
    // A cell without a fill reports -1, which keeps it apart from black, whose colour value is 0.
    EXPECT_EQ(ws.Cells(1, 1).Interior().Color(), -1);
    EXPECT_EQ(ws.Cells(2, 2).HorizontalAlignment(), 4);
    EXPECT_EQ(ws.Cells(1, 2).HorizontalAlignment(), 3);
    // The row was given alignment 7 but reads back as 3 from its first cell, since the object
    // layer turned it into a merged, centred cell.
    EXPECT_EQ(ws.Cells(4, 1).HorizontalAlignment(), 3);
    EXPECT_EQ(ws.Cells(1, 4).Value().toString(), QStringLiteral("007"));
    // Sizes are compared with a tolerance because they may be rounded to the file's own units;
    // values and colours have to match exactly.
    EXPECT_NEAR(ws.Columns("C").ColumnWidth(), 20.0, 0.2);
    // C5 was never touched on its own, so its alignment can only come from the setting made on the
    // whole of column C.
    EXPECT_EQ(ws.Cells(5, 3).HorizontalAlignment(), 3);
    EXPECT_TRUE(ws.Cells(3, 5).Font().Bold()); // the whole row
    EXPECT_NEAR(ws.Rows(3).RowHeight(), 30.0, 0.5);
    // B7 has neighbours of the block on all sides. Finding four lines on it shows that the borders
    // of a range reach every inner cell and not just the outline.
    for (const char* cell : {"A6", "B7", "C8"}) {
        SCOPED_TRACE(cell);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(ws.Range(cell).Borders(i).LineStyle(), 1);
            EXPECT_EQ(ws.Range(cell).Borders(i).Weight(), 2);
            EXPECT_EQ(ws.Range(cell).Borders(i).Color(), RGB(0, 0, 255));
        }
    }
    // D6 touches the framed block at C6; the line drawn for C6 must not be reported as one of D6.
    EXPECT_EQ(ws.Range("D6").Borders(1).LineStyle(), int(xlLineStyleNone));
    EXPECT_EQ(ws.Cells(6, 3).Interior().Color(), RGB(0, 192, 0));
    // Rows from 11 down moved by one.
    EXPECT_TRUE(ws.Cells(12, 1).Value().isNull());
    EXPECT_EQ(ws.Cells(13, 1).Value().toString(), QStringLiteral("ниже"));
    EXPECT_TRUE(ws.Cells(13, 1).Font().Bold());
    EXPECT_NEAR(ws.Rows(15).RowHeight(), 25.0, 0.5);
    EXPECT_EQ(ws.Cells(20, 1).Value().toString(), QStringLiteral("Поставщик"));
    EXPECT_TRUE(ws.Cells(20, 1).Font().Bold());
    EXPECT_DOUBLE_EQ(ws.Cells(21, 2).Value().toDouble(), 1234.5678);
    EXPECT_EQ(ws.Cells(21, 1).Interior().Color(), shade);
    ASSERT_EQ(ws.Shapes().Count(), 1);
    auto pic = ws.Shapes().Item(1);
    EXPECT_TRUE(pic.HasPicture());
    EXPECT_NEAR(pic.Width(), 375, 3);
    EXPECT_NEAR(pic.Height(), 60, 3);

    Status vst;
    const Table back = wb.Worksheets(2).Range("A2:B4").Values(&vst);
    EXPECT_EQ(vst, Status::Ok);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0][0].toString(), QStringLiteral("Наименование"));
    EXPECT_EQ(back[1][0].toString(), QStringLiteral("=1+1"));
    EXPECT_EQ(back[1][1].toDouble(), 3.0);
    EXPECT_TRUE(back[2][0].isNull());
    EXPECT_EQ(back[2][1].toDouble(), 2.5);
}

// A block with two text boxes copied to another sheet of the same workbook, as the price
// tags are laid out: the boxes come along in the block's order, after the target's own
// shapes, anchored to the target cells; they survive an .xls save, and their texts can be
// written after reloading.
TEST_F(ExcelTest, BlockWithTextBoxesIsPastedOntoAnotherSheet)
{
    const QString path = file("tags.xls");
    struct Box {
        const char* cell;   // on the design sheet
        const char* target; // where the copy at E10 lands
        const char* text;
    };
    // The block A2:C7 pasted at E10 shifts by four columns and eight rows, so B3 becomes F11 and
    // A6 becomes E14.
    const Box boxes[] = {{"B3", "F11", "Цена"}, {"A6", "E14", "Фирма"}};
    {
        ExcelApp app;
        auto wb = app.Workbooks().Add();
        auto print = wb.Worksheets(1);
        ASSERT_EQ(print.SetName(QStringLiteral("Print")), Status::Ok);
        auto design = wb.AddSheet(QStringLiteral("Cennic"));
        // The height of 24 leaves room for the boxes: one that starts 2 below the top of its row
        // and is 18 high ends at 20, inside the row. It also makes these rows differ from rows of
        // default height, where a box placed by its distance from the block's corner would miss
        // its cell.
        ASSERT_EQ(design.Rows(2, 7).SetRowHeight(24), Status::Ok);
        ASSERT_EQ(design.Range("A5:C5").Merge(), Status::Ok);
        design.Cells(5, 1).SetValue(QStringLiteral("Наименование"));
        // One shape of the target's own, and one outside the block that must stay behind.
        Status st;
        // Added before any paste, so it is item 1 of the target sheet and the pasted boxes are
        // counted from item 2.
        auto own = print.Shapes().AddTextbox(msoTextOrientationHorizontal, 300, 300, 40, 20, &st);
        ASSERT_EQ(st, Status::Ok);
        own.SetCharactersText(QStringLiteral("своя"));
        auto outside = design.Shapes().AddTextbox(msoTextOrientationHorizontal,
                                                  design.Range("E3").Left() + 1,
                                                  design.Range("E3").Top() + 1, 30, 15);
        outside.SetCharactersText(QStringLiteral("чужая"));
        for (const Box& b : boxes) {
            auto cell = design.Range(b.cell);
            // Set 2 units in from the cell's corner, so that a small rounding of the position does
            // not move the anchor to a neighbouring cell.
            auto box = design.Shapes().AddTextbox(msoTextOrientationHorizontal, cell.Left() + 2,
                                                  cell.Top() + 2, 60, 18, &st);
            ASSERT_EQ(st, Status::Ok) << b.cell;
            EXPECT_EQ(box.AnchorCell().Address().toStdString(), b.cell);
            EXPECT_EQ(box.SetFont(QStringLiteral("Arial"), 14, true, RGB(200, 0, 0)), Status::Ok);
            EXPECT_EQ(box.SetTextAlignment(xlCenter, xlVAlignCenter), Status::Ok);
            EXPECT_EQ(box.SetCharactersText(QString::fromUtf8(b.text)), Status::Ok);
            EXPECT_EQ(box.CharactersText(), QString::fromUtf8(b.text));
        }
        ASSERT_EQ(design.Shapes().Count(), 3);

        ASSERT_EQ(design.Range("A2:C7").Copy(), Status::Ok);
        // A single Copy feeds both pastes, so the first paste must not use up what was copied.
        for (const char* at : {"E10", "A2"}) {
            ASSERT_EQ(print.Range(at).Select(), Status::Ok);
            ASSERT_EQ(print.Paste(), Status::Ok) << at;
        }
        // One shape of its own plus two pastes of two boxes makes 5; the box at E3 would have
        // raised the count had it come along. Item 2 is the first box of the copy at E10, and the
        // text of A5 lands eight rows down and four columns right, in E13.
        EXPECT_EQ(print.Shapes().Count(), 5);
        EXPECT_EQ(print.Shapes().Item(2).FontSize(), 14.0);
        EXPECT_EQ(print.Cells(13, 5).Value().toString(), QStringLiteral("Наименование"));
        EXPECT_EQ(design.Shapes().Count(), 3);
        EXPECT_EQ(wb.SaveAs(path), Status::Ok);
        EXPECT_EQ(wb.Close(false), Status::Ok);
    }
    const QString prices[] = {QStringLiteral("Цена: 1 999 p."), QStringLiteral("Цены в прайсе"),
                              QStringLiteral("Цена: 5 p.")};
    // Where each copy's boxes are anchored; the second copy, at A2, sits where the block
    // itself is on its sheet.
    auto target = [&](int copy, int k) {
        // Rows follow the order of pasting: E10, A2, then I2. The last one is eight columns to the
        // right of the block and in the same rows, so B3 becomes J3 and A6 becomes I6.
        const char* cells[3][2] = {{boxes[0].target, boxes[1].target},
                                   {boxes[0].cell, boxes[1].cell},
                                   {"J3", "I6"}};
        return QString(cells[copy][k]);
    };
    {
        ExcelApp app;
        auto wb = app.Workbooks().Open(path);
        auto print = wb.Worksheets(QStringLiteral("Print"));
        ASSERT_EQ(print.Shapes().Count(), 5);
        EXPECT_EQ(print.Shapes().Item(1).CharactersText(), QStringLiteral("своя"));
        // Boxes read from the file copied once more, at I2; then the rows above them grow:
        // every copy moves with its cells.
        ASSERT_EQ(wb.Worksheets(QStringLiteral("Cennic")).Range("A2:C7").Copy(), Status::Ok);
        ASSERT_EQ(print.Range("I2").Select(), Status::Ok);
        ASSERT_EQ(print.Paste(), Status::Ok);
        ASSERT_EQ(print.Shapes().Count(), 7);
        ASSERT_EQ(print.Rows(1).SetRowHeight(40), Status::Ok);
        for (int copy = 0; copy < 3; ++copy) {
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(testing::Message() << "copy " << copy << " box " << k);
                // Item 1 is the sheet's own shape and each copy adds two, so box 0 of copy 1 is
                // item 4 and box 1 of copy 2 is item 7. The formula holds only while the boxes
                // keep the block's order.
                XlShape box = print.Shapes().Item(2 + 2 * copy + k);
                EXPECT_EQ(box.CharactersText(), QString::fromUtf8(boxes[k].text));
                const QString cell = target(copy, k);
                EXPECT_EQ(box.AnchorCell().Address().toStdString(), cell.toStdString());
                EXPECT_NEAR(box.Left(), print.Range(cell).Left() + 2, 1);
                EXPECT_NEAR(box.Top(), print.Range(cell).Top() + 2, 1);
                EXPECT_NEAR(box.Width(), 60, 1);
                EXPECT_EQ(box.FontSize(), 14.0);
            }
            // Only the first box of each copy is rewritten, items 2, 4 and 6. Items 3, 5 and 7
            // must still hold their old text in the next session, which shows that a write reaches
            // one box alone.
            EXPECT_EQ(print.Shapes().Item(2 + 2 * copy).SetCharactersText(prices[copy]), Status::Ok);
        }
        // There is no SaveAs in this session: closing with true is what stores the new texts and
        // the third copy for the session below.
        EXPECT_EQ(wb.Close(true), Status::Ok);
    }
    ExcelApp app;
    auto wb = app.Workbooks().Open(path);
    auto print = wb.Worksheets(QStringLiteral("Print"));
    ASSERT_EQ(print.Shapes().Count(), 7);
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(testing::Message() << "copy " << copy);
        EXPECT_EQ(print.Shapes().Item(2 + 2 * copy).CharactersText(), prices[copy]);
        EXPECT_EQ(print.Shapes().Item(3 + 2 * copy).CharactersText(), QStringLiteral("Фирма"));
        EXPECT_EQ(print.Shapes().Item(3 + 2 * copy).AnchorCell().Address().toStdString(),
                  target(copy, 1).toStdString());
        // The text written keeps the box's look.
        EXPECT_EQ(print.Shapes().Item(2 + 2 * copy).FontSize(), 14.0);
    }
    EXPECT_EQ(wb.Worksheets(QStringLiteral("Cennic")).Shapes().Count(), 3);
}

// A frame drawn edge by edge on the sides of a block: each edge leaves the others alone,
// also where the sides meet, and its weight survives an .xls file.
TEST_F(ExcelTest, FrameDrawnEdgeByEdgeKeepsItsSides)
{
    const QString path = file("frame.xls");
    {
        ExcelApp app;
        auto wb = app.Workbooks().Add();
        auto ws = wb.Worksheets(1);
        // The corners are hit by several calls: A6 gets its left line from A1:A6, then its bottom
        // and its top from the two passes over A6:C6. Each must survive the next.
        const std::pair<const char*, int> edges[] = {
            {"A1:A6", xlBorderLeft}, {"C1:C6", xlBorderRight}, {"A1:C1", xlBorderTop},
            {"A6:C6", xlBorderBottom}, {"A6:C6", xlBorderTop}};
        for (const auto& [range, edge] : edges) {
            EXPECT_EQ(ws.Range(range).Borders(edge).SetLineStyle(xlContinuous), Status::Ok);
            EXPECT_EQ(ws.Range(range).Borders(edge).SetWeight(xlMedium), Status::Ok);
        }
        // Merged afterwards, the name area keeps the frame's right side.
        EXPECT_EQ(ws.Range("A4:C5").Merge(), Status::Ok);
        // The workbook is saved but not closed by hand; leaving the scope destroys the session
        // before the file is opened again.
        EXPECT_EQ(wb.SaveAs(path), Status::Ok);
    }
    ExcelApp app;
    // The workbook object is a temporary that is gone after this statement, so the sheet has to
    // keep working without it for as long as app lives.
    auto ws = app.Workbooks().Open(path).Worksheets(1);
    // Rows 4 and 5 are left out because they were merged across A:C; they are checked below
    // through A4 alone.
    for (int r : {1, 2, 3, 6}) {
        EXPECT_EQ(ws.Cells(r, 1).Borders(xlBorderLeft).Weight(), int(xlMedium)) << r;
        EXPECT_EQ(ws.Cells(r, 3).Borders(xlBorderRight).Weight(), int(xlMedium)) << r;
        EXPECT_EQ(ws.Cells(r, 2).Borders(xlBorderLeft).LineStyle(), int(xlLineStyleNone)) << r;
    }
    // The office draws a merged cell with its first cell's lines.
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlBorderLeft).Weight(), int(xlMedium));
    // A4 now stands for A4:C5, so its right side is the line first drawn on column C. The line
    // between rows 5 and 6 was set as the top of row 6 and must not show up as the bottom of A4.
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlBorderRight).Weight(), int(xlMedium));
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlBorderBottom).LineStyle(), int(xlLineStyleNone));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(ws.Cells(1, c).Borders(xlBorderTop).Weight(), int(xlMedium)) << c;
        EXPECT_EQ(ws.Cells(6, c).Borders(xlBorderTop).Weight(), int(xlMedium)) << c;
        EXPECT_EQ(ws.Cells(6, c).Borders(xlBorderBottom).Weight(), int(xlMedium)) << c;
        EXPECT_EQ(ws.Cells(2, c).Borders(xlBorderTop).LineStyle(), int(xlLineStyleNone)) << c;
    }
}

// Creating a box with unusable arguments and using an object that stands for nothing must both end
// in a status and an invalid result. The reasons differ: the orientation 5 gives Failed, while a
// box of zero width gives NoTarget.
TEST_F(ExcelTest, TextBoxCallsOnNothingFail)
{
    ExcelApp app;
    auto wb = app.Workbooks().Add();
    auto shapes = wb.Worksheets(1).Shapes();
    // Starts as Ok, so a call that failed without writing its status would be noticed.
    Status st = Status::Ok;
    EXPECT_FALSE(shapes.AddTextbox(5, 0, 0, 10, 10, &st).IsValid());
    EXPECT_EQ(st, Status::Failed);
    EXPECT_FALSE(shapes.AddTextbox(msoTextOrientationHorizontal, 0, 0, 0, 10, &st).IsValid());
    EXPECT_EQ(st, Status::NoTarget);
    // Neither refused call may have left a shape behind, so item 1 of this still empty collection
    // is an invalid object whose methods answer NoTarget.
    XlShape none = shapes.Item(1);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.SetCharactersText(QStringLiteral("x")), Status::NoTarget);
    EXPECT_EQ(none.SetFillColor(0), Status::NoTarget);
    EXPECT_FALSE(none.AnchorCell(&st).IsValid());
    EXPECT_EQ(st, Status::NoTarget);
    // A default-constructed collection belongs to no sheet, and its call must return an invalid
    // shape even when no status is asked for.
    EXPECT_EQ(XlShapes().AddTextbox(1, 0, 0, 10, 10).IsValid(), false);
}

TEST_F(ExcelTest, UsedRangeCountsRowsInUse)
{
    // Rows are counted from the first one in use and not from the top of the sheet: values in rows
    // 3 to 5 give 5 - 3 + 1 = 3. The pair of zeros stands for an empty sheet, which still counts
    // as one row.
    struct Case {
        int first, last, expected;
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {1, 10, 10}, {3, 5, 3}};
    ExcelApp app;
    auto wb = app.Workbooks().Add();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        // Each case gets a sheet of its own, such as S3_5, so that the rows written for one case
        // do not widen the used range of the next.
        auto ws = wb.AddSheet(QStringLiteral("S%1_%2").arg(c.first).arg(c.last));
        // The check for r >= 1 keeps the pair of zeros from writing anything, as rows are numbered
        // from 1.
        for (int r = c.first; r >= 1 && r <= c.last; ++r)
            ws.Cells(r, 2).SetValue(r);
        Status st;
        EXPECT_EQ(ws.UsedRange(&st).Rows().Count(), c.expected);
        EXPECT_EQ(st, Status::Ok);
    }
}

// A custom document property is kept by an .xls save and read back in a new session.
TEST_F(ExcelTest, CustomPropertySurvivesXls)
{
    const QString path = file("marked.xls");
    {
        ExcelApp app;
        auto wb = app.Workbooks().Add();
        Status st;
        // Reading a property that does not exist is no failure: the text is empty and the status
        // is still Ok.
        EXPECT_EQ(wb.CustomProperty(QStringLiteral("Метка"), &st), QString());
        EXPECT_EQ(st, Status::Ok);
        ASSERT_EQ(wb.SetCustomProperty(QStringLiteral("Метка"), QStringLiteral("первая")), Status::Ok);
        // Setting the same name again replaces the value, so the reopened file must give the
        // second text.
        ASSERT_EQ(wb.SetCustomProperty(QStringLiteral("Метка"), QStringLiteral("вторая")), Status::Ok);
        ASSERT_EQ(wb.SetCustomProperty(QStringLiteral("Other"), QStringLiteral("x")), Status::Ok);
        ASSERT_EQ(wb.SaveAs(path), Status::Ok);
        wb.Close(false);
    }
    ExcelApp app;
    Status st;
    auto wb = app.Workbooks().Open(path, &st);
    ASSERT_EQ(st, Status::Ok);
    EXPECT_EQ(wb.CustomProperty(QStringLiteral("Метка")), QStringLiteral("вторая"));
    EXPECT_EQ(wb.CustomProperty(QStringLiteral("Other")), QStringLiteral("x"));
    EXPECT_EQ(wb.CustomProperty(QStringLiteral("Нет такой")), QString());
    wb.Close(false);
    // A workbook object that was never opened or added has nothing to write to and answers
    // NoTarget.
    EXPECT_EQ(XlWorkbook().SetCustomProperty(QStringLiteral("a"), QStringLiteral("b")), Status::NoTarget);
}

// A session closes what it opened and nothing of another session.
TEST_F(ExcelTest, QuitClosesOnlyTheSessionsWorkbooks)
{
    const QString a = test::WriteSheets(file("a.xls"), 1, 1);
    const QString b = test::WriteSheets(file("b.xls"), 1, 1);
    // Both sessions are alive at once, each with its own workbook, so quitting one can be seen to
    // spare the other.
    ExcelApp first, second;
    auto wa = first.Workbooks().Open(a);
    auto wb = second.Workbooks().Open(b);
    ASSERT_TRUE(wa.IsValid());
    ASSERT_TRUE(wb.IsValid());
    EXPECT_EQ(first.Quit(), Status::Ok);
    EXPECT_EQ(first.Workbooks().Count(), 0);
    // The handle outlives its closed workbook; using it must give a status instead of reaching for
    // a document that is gone.
    EXPECT_EQ(wa.Worksheets(1).Cells(1, 1).SetValue(1), Status::NoTarget);
    EXPECT_EQ(second.Cells(3, 1).SetValue(QStringLiteral("жив")), Status::Ok);
    EXPECT_EQ(second.ActiveWorkbook().Close(true), Status::Ok);
    // The text was saved by the second session after the first had quit; a third session reads it
    // from the file to show that the save really took place.
    ExcelApp third;
    third.Workbooks().Open(b);
    EXPECT_EQ(third.Cells(3, 1).Value().toString(), QStringLiteral("жив"));
}

// Failing calls give a status and leave later calls alone.
TEST_F(ExcelTest, FailedCallsAreSkipped)
{
    ExcelApp app;
    Status st;
    auto missing = app.Workbooks().Open(file("nothing.xls"), &st);
    EXPECT_EQ(st, Status::NoTarget);
    EXPECT_FALSE(missing.IsValid());
    // With no workbook open there is no active sheet, so calls made through the application have
    // no target either.
    EXPECT_EQ(app.Cells(1, 1).SetValue(1), Status::NoTarget);
    EXPECT_EQ(app.ActiveWorkbook().Close(true), Status::NoTarget);

    const QString one = test::WriteSheets(file("one.xls"), 1, 2);
    auto wb = app.Workbooks().Open(one, &st);
    ASSERT_EQ(st, Status::Ok);
    // An object for a missing sheet hands its state on: the cell taken from it is invalid too, so
    // a chain of calls can be checked once, at its end.
    auto nine = app.Worksheets(9);
    EXPECT_FALSE(nine.IsValid());
    EXPECT_EQ(nine.Activate(), Status::NoTarget);
    EXPECT_EQ(nine.PrintOut(), Status::NoTarget);
    EXPECT_EQ(nine.Cells(1, 1).SetValue(QStringLiteral("x")), Status::NoTarget);
    // Three kinds of bad address are refused alike: text that is no address, row 0 where rows
    // start at 1, and a digit where a column letter belongs.
    EXPECT_EQ(app.Range("not an address").SetValue(1), Status::NoTarget);
    EXPECT_EQ(app.Cells(0, 1).SetValue(1), Status::NoTarget);
    EXPECT_EQ(app.Columns("1").SetColumnWidth(3), Status::NoTarget);
    EXPECT_EQ(app.ActiveSheet().Shapes().AddPicture(file("none.png"), true, true, 0, 0, 1, 1).IsValid(), false);
    // Only success is ruled out here; which failure status a missing macro gives is left open.
    EXPECT_NE(app.Run("NoSuchMacro"), Status::Ok);
    // The workbook is untouched by all of that and still works.
    EXPECT_EQ(app.Cells(1, 1).Value().toString(), QStringLiteral("Лист 1"));
    EXPECT_EQ(app.Cells(5, 1).SetValue(5), Status::Ok);
    EXPECT_EQ(wb.Close(true), Status::Ok);
    // The first Close has ended the workbook, so the same handle has no target any more.
    EXPECT_EQ(wb.Close(true), Status::NoTarget);
}

TEST_F(ExcelTest, RunCallsAMacroOfTheWorkbookOnlyWhenMacrosAreOn)
{
    // The macro writes its argument into A1, so the sheet itself tells whether it ran, apart from
    // the status that Run returns.
    const QString path = test::WriteMacroWorkbook(
        file("Macros.fods"),
        "Sub LoadModule(p)\n  ThisComponent.Sheets(0).getCellByPosition(0, 0).setString(\"got \" & p)\nEnd Sub\n");
    {
        ExcelApp app;
        app.Workbooks().Open(path); // macros off by default
        // The part before the exclamation mark is the workbook's file name. The call must fail,
        // and the empty A1 proves that the macro had no effect.
        EXPECT_NE(app.Run("Macros.fods!LoadModule", {QStringLiteral("/app/")}), Status::Ok);
        EXPECT_TRUE(app.Cells(1, 1).Value().isNull());
    }
    ExcelApp app;
    ASSERT_EQ(test::OpenWithMacros(app, path), Status::Ok);
    EXPECT_EQ(app.Run("Macros.fods!LoadModule", {QStringLiteral("/app/")}), Status::Ok);
    EXPECT_EQ(app.Cells(1, 1).Value().toString(), QStringLiteral("got /app/"));
}

} // namespace
