// The printed price list at its full size, 1,368 entries over the six sheets, made and saved
// with a warm office (goal: under 3 s), beside the same workbook filled one call per cell as
// the list was once filled: name, price and tax price each on their own, the two prices
// centred and a heading's three cells shaded each on their own (the grid lines, drawn a block
// at a time then as now, are the same calls in both). Both start from the grid: the entries
// collected and laid out. The two runs alternate, and both saved workbooks are read back
// apart from the office: any cell that differs fails the run.
// Usage: bench_pricelist [template folder], by default the build's baza/print/.
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/flexgrid.h"
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "platform/textnum.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "bench_home.h"
#include "timing.h"
#include "xls_compare.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vendaro {
office::Status SetPrintPriceBorders(office::XlWorksheet ws, const QString& range, int16_t colour);
}

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::bench;

namespace {

QString Column(int c) { return QString(QChar(char16_t(u'A' + c - 1))); }

// A category every 300 rows, a brand every 30; every second brand has none of its goods
// selected, so its heading gives its place to the next one, as a shop's list does. The rows
// are selected from the top until the list's limit is reached.
constexpr int kLines = 3000;

void FillGrid(FlexGrid& g)
{
    g.setRows(kLines + 1);
    SelectionState& sel = Selection();
    sel.marks.assign(size_t(kLines) + 1, 0);
    int selected = 0;
    for (int r = 1; r <= kLines; ++r) {
        const bool category = r % 300 == 1, brand = !category && r % 30 == 1;
        const int block = (r - 1) / 30;
        QString price, np;
        if (!category && !brand) {
            price = QStringLiteral("%1 p.").arg(1000 + r * 3);
            np = QStringLiteral("%1 p.").arg(1050 + r * 3);
        }
        const QString name = category ? QStringLiteral("Категория %1").arg(r / 300 + 1)
                           : brand    ? QStringLiteral("Марка %1").arg(block + 1)
                                      : QStringLiteral("Системный блок Intel Core i5-%1 / 16 ГБ").arg(r);
        g.setRowTexts(r, {QString::number(r), name, QStringLiteral("V"), QString(), price, np,
                          QString(), QString()});
        if (category)
            g.setCellBackColor(r, price::ColName, price::kCategoryBack);
        else if (brand)
            g.setCellBackColor(r, price::ColName, price::kBrandBack);
        if (selected < pricelist::kLimit && (category || brand || block % 2 == 0)) {
            sel.marks[size_t(r)] = 1;
            ++selected;
        }
    }
    PriceData().PriceRows = kLines;
    ShowSelectionMarks(g, 1, kLines);
}

// The entries of the selected rows, as the list collects them.
std::vector<PrintPriceItem> Collect(const FlexGrid& g)
{
    std::vector<PrintPriceItem> items;
    for (int r = 1; r <= kLines; ++r)
        if (IsSelected(r))
            items.push_back(PrintPriceItemOf(g.TextMatrix(r, price::ColName),
                                             g.TextMatrix(r, price::ColPrice),
                                             g.TextMatrix(r, price::ColPriceNp),
                                             g.cellBackColor(r, price::ColName) == price::kCategoryBack));
    return items;
}

// The same workbook with every entry cell and every format of a cell on its own call.
bool MakeCellByCell(const FlexGrid& g, const QString& tpl, const QString& to,
                    const QString& logo, const QString& line1, const QString& line2)
{
    QFile::remove(to);
    if (!QFile::copy(tpl, to))
        return false;
    const PriceLayout layout = LayoutPrintPrice(Collect(g));
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(to);
    bool ok = wb.IsValid();
    for (int s = 1; ok && s <= pricelist::kSheets; ++s) {
        XlWorksheet ws = wb.Worksheets(pricelist::SheetName(s));
        ok &= Ok(ws.Range(QStringLiteral("A1:Z88")).Clear());
        ok &= Ok(ws.Rows(1, 88).SetRowHeight(10));
    }
    for (int s = 1; ok && s <= pricelist::kSheets; ++s) {
        XlWorksheet ws = wb.Worksheets(pricelist::SheetName(s));
        ws.Columns(QStringLiteral("A:Z")).Font().SetSize(6);
        if (s % 2 == 1) {
            ws.Shapes().AddPicture(logo, true, true, 2, -2, 300, 48);
            const QString texts[] = {line1, line2, QStringLiteral("Лист %1").arg(s),
                                     ShortDate(QDate::currentDate())};
            const char* at[] = {"A6:E6", "A7:E7", "F6:G6", "F7:G7"};
            for (int i = 0; i < 4; ++i) {
                XlRange c = ws.Range(QString::fromLatin1(at[i]).left(2));
                c.SetValue(texts[i]);
                c.Font().SetSize(8);
                c.Font().SetBold(true);
                XlRange m = ws.Range(QString::fromLatin1(at[i]));
                m.Merge();
                m.SetHorizontalAlignment(i < 2 ? xlCenterShort : xlRightShort);
            }
        }
        for (const PriceBlock& b : layout.sheets[size_t(s - 1)].blocks) {
            SetPrintPriceBorders(ws, QStringLiteral("%1%2:%3%4").arg(Column(b.column)).arg(b.firstRow)
                                         .arg(Column(b.column + 2)).arg(pricelist::kLastRow), 0);
            for (size_t i = 0; i < b.rows.size(); ++i) {
                const int r = b.firstRow + int(i);
                for (int k = 0; k < 3; ++k) {
                    XlRange c = ws.Cells(r, b.column + k);
                    ok &= Ok(c.SetValue(b.rows[i][size_t(k)]));
                    if (k > 0)
                        c.SetHorizontalAlignment(xlCenterShort);
                    if (b.shaded[i])
                        c.Interior().SetColor(pricelist::kShade);
                }
            }
        }
    }
    ok &= Ok(wb.Close(true));
    app.Quit();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    TempHome home;
    QApplication qapp(argc, argv);
    if (!SeedTemplate(home, argc, argv, QStringLiteral("price.xls")))
        return 1;
    const QString tpl = home.filePath(paths::kPrint + QStringLiteral("price.xls"));
    const QString logo = home.filePath(paths::kLogo);
    QDir().mkpath(home.filePath(QStringLiteral("baza/ris")));
    QImage picture(600, 96, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    picture.save(logo, "PNG");

    Program program;
    Main m;
    program.main = &m;
    BuildPriceTab(m);
    BuildPricePrintTab(m);
    Settings().PrintFontSize = 6;
    FillGrid(*m.Flex1);
    const PriceLayout layout = LayoutPrintPrice(Collect(*m.Flex1));
    const auto steps = [&](int i) { return int(layout.sheets[size_t(i)].places.size()); };
    std::printf("%d entries collected (limit %d), %d left out; sheets hold %d %d %d %d %d %d steps\n",
                int(Collect(*m.Flex1).size()), layout.limit, layout.leftOut, steps(0), steps(1),
                steps(2), steps(3), steps(4), steps(5));

    if (!EnsureOffice()) {
        std::fprintf(stderr, "the office cannot be started\n");
        return 1;
    }
    const QString made = home.filePath(paths::kTemp + QStringLiteral("price.xls"));
    const QString byCell = home.filePath(QStringLiteral("by_cell.xls"));
    const double load0 = LoadAverage();
    bool filled = true;
    auto runReal = [&] {
        const auto a = Clock::now();
        bool ok = false;
        const QString why = MakePrintPrice(&ok);
        const double ms = MsSince(a);
        if (!ok || !why.isEmpty()) {
            std::fprintf(stderr, "MakePrintPrice: %s\n", qPrintable(why.isEmpty() ? "not made" : why));
            filled = false;
        }
        return ms;
    };
    auto runByCell = [&] {
        const auto a = Clock::now();
        const bool ok = MakeCellByCell(*m.Flex1, tpl, byCell, logo, m.Text11->text(), m.Text12->text());
        const double ms = MsSince(a);
        if (!ok) {
            std::fprintf(stderr, "cell by cell: NOT MADE\n");
            filled = false;
        }
        return ms;
    };
    // The first pair warms the office for this template.
    constexpr int kPairs = 5;
    std::vector<double> bulk, perCell;
    for (int i = 0; i <= kPairs; ++i) {
        const auto [b, c] = TimedPair(i % 2 == 1, runReal, runByCell);
        if (i > 0) {
            bulk.push_back(b);
            perCell.push_back(c);
        }
    }
    const double load1 = LoadAverage();
    const bool within = Median(bulk) < 3000;
    std::printf("%d alternated pairs:\n"
                "  bulk (MakePrintPrice) median %7.1f ms  min %7.1f ms   goal: under 3000 ms, %s\n"
                "  cell by cell          median %7.1f ms  min %7.1f ms   %.1fx the bulk fill\n",
                kPairs, Median(bulk), Min(bulk), within ? "met" : "MISSED", Median(perCell), Min(perCell),
                Median(perCell) / Median(bulk));
    const bool same = ReportXlsDiff("price.xls", CompareXls(made, byCell));
    program.main = nullptr;
    return CloseFillRun(load0, load1, within, QStringLiteral("goal met: the full list under 3 s (bulk median)"),
                        QStringLiteral("GOAL MISSED: the full list took 3 s or more (bulk median)"), same, filled);
}
