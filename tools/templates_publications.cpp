#include "templates_publications.h"
#include "platform/textnum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

namespace vendaro::templates {

using namespace office;

// Column widths of a price-list block, in Excel characters.
constexpr double kPriceNameChars = 52;
constexpr double kPriceChars = 7;

// The printed price list. The program clears A1:Z88 and sets the cells' formats and the
// rows' height itself; what stays is the sheet's: the column widths and the page. A name
// column holds the longest goods name of a price list at the font size 6 in one line, so a
// sheet prints across two landscape pages, blocks 1 and 2 on the first, 3 and 4 on the
// second, scaled so that the 58 rows fit the page's height.
bool WritePriceList(XlWorkbook wb)
{
    bool ok = true;
    for (int s = 1; s <= 6; ++s) {
        const QString name = QStringLiteral("Печать ") + QString::number(s);
        XlWorksheet ws = s == 1 ? wb.Worksheets(1) : wb.AddSheet(name);
        ok &= Ok(ws.SetName(name));
        // Per block: the name, the two prices; a narrow gap before the next block.
        for (int b = 0; b < 4; ++b) {
            const QChar first = QChar(char16_t(u'A' + 4 * b));
            ok &= Ok(ws.Columns(QString(first)).SetColumnWidth(kPriceNameChars));
            ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 1))).SetColumnWidth(kPriceChars));
            ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 2))).SetColumnWidth(kPriceChars));
            if (b < 3)
                ok &= Ok(ws.Columns(QString(QChar(first.unicode() + 3))).SetColumnWidth(1.5));
        }
        ok &= Ok(ws.Rows(1, 88).SetRowHeight(10));
        XlPageSetup page = ws.PageSetup();
        ok &= Ok(page.SetOrientation(xlLandscape));
        ok &= Ok(page.SetMargins(28, 28, 28, 28));
        ok &= Ok(page.SetFitToPages(2, 1));
    }
    return ok;
}

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// A band of tags is a gap row, the six rows of the tag and a gap row. Six bands of 46 mm
// fill the 277 mm between the page's margins and a seventh does not begin on it, so no tag
// is cut by a page break.
constexpr double kGapRowMm = 1.5;
constexpr double kTagRowsMm[6] = {7, 1.5, 4.5, 8, 8, 14};
constexpr double kPageMarginMm = 10;
// Three tag columns of 75 px (19.8 mm) and two gaps of 19 px: 188.6 mm across, inside the
// 190 mm between the margins, so the tags print at their own size.
constexpr double kTagColumnChars = 10;
constexpr double kGapColumnChars = 2;

// Sample texts: the program overwrites all of them on every tag.
const QString kSampleName = QStringLiteral("Клавиатура беспроводная с подсветкой");
const QString kSamplePrice = QStringLiteral("Цена: 1 990 p.");
const QString kSampleFirm = QStringLiteral("Название фирмы");

double RowTop(int k) // points from the block's top to its row k (1 .. 7)
{
    double mm = 0;
    for (int i = 1; i < k; ++i)
        mm += kTagRowsMm[i - 1];
    return mm * kPointsPerMm;
}
double RowHeight(int k) { return kTagRowsMm[k - 1] * kPointsPerMm; }

QString Letter(int column) { return QString(QChar(char16_t(u'A' + column - 1))); }

// One design block, rows and columns counted from 1 inside it.
struct Block {
    XlWorksheet ws;
    int row = 1, column = 1; // of its top-left cell on the sheet

    XlRange Cells(int r0, int c0, int r1, int c1) const
    {
        return ws.Range(Letter(column + c0 - 1) + QString::number(row + r0 - 1) + ":"
                        + Letter(column + c1 - 1) + QString::number(row + r1 - 1));
    }
    XlRange Rows(int r0, int r1) const { return Cells(r0, 1, r1, 3); }
    XlRange Whole() const { return Rows(1, 6); }
};

struct Line {
    int style = xlContinuous;
    int weight = xlThin;
    int32_t colour = 0;
};

bool Edge(XlRange r, int index, const Line& l)
{
    XlBorder b = r.Borders(index);
    return Ok(b.SetLineStyle(l.style)) && Ok(b.SetWeight(l.weight)) && Ok(b.SetColor(l.colour));
}

bool Frame(const Block& b, const Line& l)
{
    return Edge(b.Cells(1, 1, 6, 1), xlBorderLeft, l) && Edge(b.Cells(1, 3, 6, 3), xlBorderRight, l)
        && Edge(b.Rows(1, 1), xlBorderTop, l) && Edge(b.Rows(6, 6), xlBorderBottom, l);
}

bool Under(const Block& b, int row, const Line& l) { return Edge(b.Rows(row, row), xlBorderBottom, l); }

bool Fill(const Block& b, int r0, int r1, int32_t colour)
{
    return Ok(b.Rows(r0, r1).Interior().SetColor(colour));
}

struct CellText {
    double size = 9;
    bool bold = false;
    bool italic = false;
    int32_t colour = 0;
    int align = xlCenter;
};

// Rows r0..r1 merged into one cell holding `text`.
bool Merged(const Block& b, int r0, int r1, const QString& text, const CellText& t)
{
    XlRange r = b.Rows(r0, r1);
    bool ok = Ok(r.Merge());
    ok &= Ok(r.SetHorizontalAlignment(t.align));
    ok &= Ok(r.SetVerticalAlignment(xlVAlignCenter));
    ok &= Ok(r.Font().SetSize(t.size));
    ok &= Ok(r.Font().SetBold(t.bold));
    ok &= Ok(r.Font().SetItalic(t.italic));
    ok &= Ok(r.Font().SetColor(t.colour));
    if (!text.isEmpty())
        ok &= Ok(b.Cells(r0, 1, r0, 1).SetValue(text));
    return ok;
}

// The name goes into the block's fourth row, first cell: rows 4 and 5 merged across the
// block, wrapped to as many as three lines.
bool NameArea(const Block& b, int32_t colour)
{
    bool ok = Merged(b, 4, 5, kSampleName, {11, true, false, colour, xlCenter});
    ok &= Ok(b.Rows(4, 5).SetWrapText(true));
    return ok;
}

// The firm text goes into the block's top-left cell in the designs without a firm box.
bool FirmCell(const Block& b, const CellText& t) { return Merged(b, 1, 1, kSampleFirm, t); }

struct Box {
    double x, y, w, h; // points from the block's top-left corner
    QString text;
    double size;
    bool bold;
    int32_t colour;
    int32_t fill = -1;
    int32_t line = -1;
    double weight = 0; // points
    int align = xlCenter;
};

constexpr double kBoxInset = 3;
Box PriceBox(double size, int32_t colour)
{
    return {kBoxInset, RowTop(6) + 2, 168.75 - 2 * kBoxInset, RowHeight(6) - 4, kSamplePrice,
            size, true, colour};
}
Box FirmBox(double size, int32_t colour)
{
    return {kBoxInset, 1.5, 168.75 - 2 * kBoxInset, RowHeight(1) - 3, kSampleFirm, size, true, colour};
}
Box With(Box b, int32_t fill, int32_t line, double weight)
{
    b.fill = fill;
    b.line = line;
    b.weight = weight;
    return b;
}

bool AddBox(const Block& b, const Box& box, const QString& name)
{
    const XlRange corner = b.Cells(1, 1, 1, 1);
    Status st;
    XlShape s = b.ws.Shapes().AddTextbox(msoTextOrientationHorizontal, corner.Left() + box.x,
                                         corner.Top() + box.y, box.w, box.h, &st);
    bool ok = Ok(st);
    ok &= Ok(s.SetName(name));
    ok &= Ok(s.SetFillColor(box.fill));
    ok &= Ok(s.SetLine(box.line, box.weight));
    ok &= Ok(s.SetFont(QStringLiteral("Arial"), box.size, box.bold, box.colour));
    ok &= Ok(s.SetTextAlignment(box.align, xlVAlignCenter));
    ok &= Ok(s.SetCharactersText(box.text));
    return ok;
}

struct Design {
    // Lines are drawn before cells are merged: a merged cell keeps the lines along its
    // edges, but lines drawn on it later reach only its first cell.
    std::function<bool(const Block&)> cells;
    QVector<Box> boxes; // in the order the program addresses them: price, firm, others
};

const int32_t kWhite = RGB(255, 255, 255);
const int32_t kBlack = RGB(0, 0, 0);

QVector<Design> Designs()
{
    const int32_t navy = RGB(0, 51, 153), paleBlue = RGB(221, 231, 250);
    const int32_t yellow = RGB(255, 221, 0), red = RGB(204, 0, 0);
    const int32_t green = RGB(0, 122, 61), paleGreen = RGB(232, 245, 233);
    const int32_t orange = RGB(237, 125, 0), graphite = RGB(64, 64, 64);
    const int32_t grey = RGB(110, 110, 110), paleGrey = RGB(238, 238, 238);
    return {
        // 1: classic, black frame and rule, caption above the name.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlThin, kBlack});
             ok &= Fill(b, 2, 2, kBlack);
             ok &= Merged(b, 3, 3, QStringLiteral("Наименование товара"),
                          {7, false, true, grey, xlLeft});
             ok &= NameArea(b, kBlack);
             ok &= Edge(b.Rows(6, 6), xlBorderTop, {xlContinuous, xlThin, kBlack});
             return ok;
         },
         {PriceBox(16, kBlack), FirmBox(9, kBlack)}},
        // 2: blue header with the firm in white, pale blue price row.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlMedium, navy});
             ok &= Fill(b, 1, 1, navy);
             ok &= NameArea(b, navy);
             ok &= Fill(b, 6, 6, paleBlue);
             return ok;
         },
         {PriceBox(17, navy), FirmBox(10, kWhite)}},
        // 3: yellow tag, black frame, the price in a red-lined white box.
        {[=](const Block& b) {
             bool ok = Fill(b, 1, 6, yellow);
             ok &= Frame(b, {xlContinuous, xlMedium, kBlack});
             ok &= Fill(b, 2, 2, kBlack);
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(16, red), kWhite, red, 1.5), FirmBox(9, kBlack)}},
        // 4: green header, pale green name area, green-lined price box.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlThin, green});
             ok &= Fill(b, 1, 1, green);
             ok &= Merged(b, 3, 3, QStringLiteral("Товар"), {7, true, false, green, xlLeft});
             ok &= Fill(b, 3, 5, paleGreen);
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(16, green), kWhite, green, 1), FirmBox(10, kWhite)}},
        // 5: offer: red header and price box, a yellow badge.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlThick, red});
             ok &= Fill(b, 1, 1, red);
             ok &= Merged(b, 3, 3, QStringLiteral("Специальное предложение"),
                          {7, false, true, red, xlLeft});
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(16, kWhite), red, -1, 0), FirmBox(10, kWhite),
          With({116, RowTop(2) + 0.5, 49, 15, QStringLiteral("АКЦИЯ!"), 8, true, red}, yellow, red, 0.75)}},
        // 6: graphite header cell with the firm, orange price box, a badge and a caption.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlThin, graphite});
             ok &= FirmCell(b, {9, true, false, kWhite, xlCenter});
             ok &= Fill(b, 1, 1, graphite);
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(16, kWhite), orange, -1, 0),
          With({112, RowTop(2) + 0.5, 53, 15, QStringLiteral("ХИТ ПРОДАЖ"), 7, true, orange}, kWhite, orange, 1),
          {kBoxInset, RowTop(3) - 1, 100, 14, QStringLiteral("Гарантия качества"), 7, false, grey, -1, -1, 0, xlLeft}}},
        // 7: plain: thin frame, ruled header and name, bold-lined price box.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlContinuous, xlThin, kBlack});
             ok &= Under(b, 1, {xlContinuous, xlMedium, kBlack});
             ok &= Under(b, 5, {xlContinuous, xlMedium, kBlack});
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(16, kBlack), kWhite, kBlack, 2), FirmBox(9, grey)}},
        // 8: light: dashed grey frame, the firm in the top-left cell, grey price band.
        {[=](const Block& b) {
             bool ok = Frame(b, {xlDash, xlMedium, grey});
             ok &= FirmCell(b, {9, false, true, grey, xlCenter});
             ok &= Under(b, 1, {xlDash, xlMedium, grey});
             ok &= NameArea(b, kBlack);
             return ok;
         },
         {With(PriceBox(18, kBlack), paleGrey, -1, 0)}},
    };
}

// The top-left cells of the eight blocks on "Cennic": A2, E2, A9, E9, A16, E16, A23, E23.
Block DesignBlock(XlWorksheet ws, int n)
{
    return {ws, 2 + 7 * ((n - 1) / 2), (n - 1) % 2 == 0 ? 1 : 5};
}

// Rows and columns of a sheet laid out in bands of tags: `bands` bands from row 1, tag
// columns A..C, E..G and, with three across, I..K.
bool BandLayout(XlWorksheet ws, int bands, int across)
{
    bool ok = true;
    for (int c = 0; c < across; ++c) {
        for (int k = 1; k <= 3; ++k)
            ok &= Ok(ws.Columns(Letter(4 * c + k)).SetColumnWidth(kTagColumnChars));
        if (c + 1 < across)
            ok &= Ok(ws.Columns(Letter(4 * c + 4)).SetColumnWidth(kGapColumnChars));
    }
    for (int r = 0; r < bands; ++r) {
        const int top = 1 + 7 * r;
        ok &= Ok(ws.Rows(top).SetRowHeight(kGapRowMm * kPointsPerMm));
        for (int k = 1; k <= 6; ++k)
            ok &= Ok(ws.Rows(top + k).SetRowHeight(kTagRowsMm[k - 1] * kPointsPerMm));
    }
    // The gap row under the last blocks (row 8 closes the first band).
    if (bands > 0)
        ok &= Ok(ws.Rows(1 + 7 * bands).SetRowHeight(kGapRowMm * kPointsPerMm));
    return ok;
}

} // namespace

bool WriteCennic(XlWorkbook wb)
{
    XlWorksheet print = wb.Worksheets(1);
    bool ok = Ok(print.SetName(QStringLiteral("Print")));
    // The program sizes the rows of each band it fills; the columns are the blocks'.
    ok &= BandLayout(print, 0, 3);
    ok &= Ok(print.Columns(QStringLiteral("A:K")).Font().SetName(QStringLiteral("Arial")));
    const double margin = kPageMarginMm * kPointsPerMm;
    ok &= Ok(print.PageSetup().SetMargins(margin, margin, margin, margin));

    XlWorksheet cennic = wb.AddSheet(QStringLiteral("Cennic"));
    ok &= cennic.IsValid();
    ok &= BandLayout(cennic, 4, 2);
    ok &= Ok(cennic.Columns(QStringLiteral("A:G")).Font().SetName(QStringLiteral("Arial")));
    const QVector<Design> designs = Designs();
    for (int n = 1; n <= designs.size(); ++n) {
        const Block b = DesignBlock(cennic, n);
        const Design& d = designs[n - 1];
        ok &= d.cells(b);
        for (int k = 0; k < d.boxes.size(); ++k)
            ok &= AddBox(b, d.boxes[k], QStringLiteral("Ценник %1.%2").arg(n).arg(k + 1));
    }
    return ok;
}

bool WriteCennicPictures(const QString& xls, const QString& folder)
{
    // Width of the tab's picture box inside its border.
    constexpr int kPictureWidth = 205;
    // A rim of white around the block keeps its frame whole.
    constexpr double kRimPoints = 3;
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(folder))
        return false;
    bool ok = true;
    for (int n = 1; n <= 8; ++n) {
        // A copy of its own: the office keeps a read-only workbook unchanged.
        const QString work = dir.filePath(QStringLiteral("cennic%1.xls").arg(n));
        if (!QFile::copy(xls, work)) {
            ok = false;
            continue;
        }
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(work);
        XlWorksheet print = wb.Worksheets(QStringLiteral("Print"));
        XlWorksheet cennic = wb.Worksheets(QStringLiteral("Cennic"));
        const Block source = DesignBlock(cennic, n);
        // The block pasted at A2 of "Print" with the rows of a band, as the program does;
        // the page starts a rim away from the sheet's corner.
        bool made = Ok(source.Whole().Copy()) && Ok(print.Range(QStringLiteral("A2")).Select())
                 && Ok(print.Paste());
        for (int k = 1; k <= 8; ++k)
            made &= Ok(print.Rows(k).SetRowHeight(cennic.Rows(k).RowHeight()));
        XlPageSetup page = print.PageSetup();
        made &= Ok(page.SetMargins(kRimPoints, kRimPoints, 0, 0)) && Ok(page.SetFitToPagesWide(0));
        // On the page the block lies a rim further right and down than on the sheet.
        const XlRange block = Block{print, 2, 1}.Whole();
        const double left = block.Left(), top = block.Top();
        const double width = block.Width() + 2 * kRimPoints, height = block.Height() + 2 * kRimPoints;
        const QString pdf = dir.filePath(QStringLiteral("cennic%1.pdf").arg(n));
        made &= Ok(print.ExportPdf(pdf));
        wb.Close(false);
        if (!made || left < 0 || top < 0) {
            ok = false;
            continue;
        }
        const double dpi = kPictureWidth / (width / 72.0);
        auto px = [dpi](double points) { return QString::number(std::lround(points / 72.0 * dpi)); };
        const QString out = dir.filePath(QStringLiteral("cennic%1").arg(n));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-r"), QString::number(dpi, 'f', 3),
                 QStringLiteral("-x"), px(left), QStringLiteral("-y"), px(top),
                 QStringLiteral("-W"), QString::number(kPictureWidth), QStringLiteral("-H"),
                 px(height), pdf, out});
        const QString target = QDir(folder).filePath(QStringLiteral("cennic%1.png").arg(n));
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
            || !QFileInfo(out + ".png").isFile()) {
            std::fprintf(stderr, "mktemplates: pdftoppm failed for %s\n", qPrintable(target));
            ok = false;
            continue;
        }
        QFile::remove(target);
        ok &= QFile::rename(out + ".png", target);
        if (ok)
            std::printf("%s\n", qPrintable(target));
    }
    return ok;
}

} // namespace vendaro::templates
