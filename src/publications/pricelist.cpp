// The printed price list: the selected rows of the price grid laid out over the six sheets
// of "baza/temp/price.xls", four blocks of name, price and price with sales tax per sheet,
// with the header and the firm's logo on the odd sheets.
#include "publications/publications.h"
#include "publications/working_copy.h"

#include "catalogue/price.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/office/excel.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/settings.h"

#include <QDate>
#include <QLineEdit>

#include <cmath>

namespace vendaro {

using namespace office;

// Edges 1 to 4 of every cell of the range: thin continuous lines in a palette colour.
Status SetPrintPriceBorders(XlWorksheet ws, const QString& range, int16_t colour);

namespace {

const QString kTitle = QStringLiteral("Внимание");
// Both paths are relative; MakePrintPrice puts AppPath() in front of them.
const QString kTemplate = paths::kPrint + QStringLiteral("price.xls");
const QString kCopy = paths::kTemp + QStringLiteral("price.xls");

// Columns count from 1 and must stay within 1 to 26, one letter each. The last one used by the
// layout is 13 + 2 = 15, "O".
QString Column(int c) { return QString(QChar(char16_t(u'A' + c - 1))); }

// For example, rows 8 to 20 of columns 5 to 7 give "E8:G20".
QString Address(int row0, int col0, int row1, int col1)
{
    return Column(col0) + QString::number(row0) + QLatin1Char(':') + Column(col1) +
           QString::number(row1);
}

// The single space is the mark PrintPriceItemOf sets for a category row, so a category counts as a
// heading just as a named row with no tax price does.
bool IsHeading(const QString& name, const QString& taxPrice)
{
    return !name.isEmpty() && (taxPrice.isEmpty() || taxPrice == QLatin1String(" "));
}

// The header of an odd sheet: the logo, the two lines of the tab, the sheet and the date.
Status WriteHeader(XlWorksheet ws, int sheet, const QString& line1, const QString& line2)
{
    Status worst = Status::Ok;
    // Keeps the first failure and lets the remaining steps run, so one bad cell does not stop the
    // rest of the header.
    auto keep = [&](Status s) {
        if (!Ok(s) && Ok(worst))
            worst = s;
    };
    // A missing logo leaves its place empty, as it always has.
    const QString logo = AppPath() + paths::kLogo;
    if (FileExists(logo))
        ws.Shapes().AddPicture(logo, true, true, 2, -2, 300, 48);
    struct Cell {
        const char* at;
        const char* merged;
        QString text;
        int align;
    };
    const Cell cells[] = {
        {"A6", "A6:E6", line1, xlCenterShort},
        {"A7", "A7:E7", line2, xlCenterShort},
        {"F6", "F6:G6", QStringLiteral("Лист ") + QString::number(sheet), xlRightShort},
        {"F7", "F7:G7", ShortDate(QDate::currentDate()), xlRightShort},
    };
    for (const Cell& c : cells) {
        XlRange r = ws.Range(QString::fromLatin1(c.at));
        // The value goes into the top left cell of the area before the merge, and a merged area
        // shows that cell.
        keep(r.SetValue(c.text));
        keep(r.Font().SetSize(8));
        keep(r.Font().SetBold(true));
        XlRange m = ws.Range(QString::fromLatin1(c.merged));
        keep(m.Merge());
        keep(m.SetHorizontalAlignment(c.align));
    }
    return worst;
}

// The rows first..last of a block, as the layout leaves them.
Status WriteRows(XlWorksheet ws, const PriceBlock& b, int first, int last)
{
    Table table;
    table.reserve(last - first + 1);
    for (int r = first; r <= last; ++r) {
        // Rows of a block are stored from 0, so its first sheet row is subtracted: with firstRow
        // 8, sheet row 10 is entry 2.
        const auto& row = b.rows[size_t(r - b.firstRow)];
        table.push_back({row[0], row[1], row[2]});
    }
    return ws.Cells(first, b.column).SetValues(table);
}

// One sheet: its frame at once, then the entries in the order they were laid out, written
// in runs up to each change of the percentage, where the bar is drawn and the window's
// events are processed. `step` is the number of steps of the sheets before.
Status WriteSheet(XlWorksheet ws, int sheet, const PriceSheet& layout, const PriceLayout& all,
                  size_t step, int16_t fontSize, const QString& line1, const QString& line2)
{
    Status worst = Status::Ok;
    auto keep = [&](Status s) {
        if (!Ok(s) && Ok(worst))
            worst = s;
    };
    // The general size must be set before the header is written, because the range covers the
    // header cells too and would undo their size of 8.
    keep(ws.Columns(QStringLiteral("A:Z")).Font().SetSize(fontSize));
    if (sheet % 2 == 1)
        keep(WriteHeader(ws, sheet, line1, line2));
    for (const PriceBlock& b : layout.blocks) {
        keep(SetPrintPriceBorders(ws, Address(b.firstRow, b.column, pricelist::kLastRow, b.column + 2), 0));
        keep(ws.Range(Address(b.firstRow, b.column + 1, pricelist::kLastRow, b.column + 2))
                 .SetHorizontalAlignment(xlCenterShort));
    }
    // The rows written since the last run, per block.
    std::array<std::pair<int, int>, 4> pending;
    // A first row greater than the last marks an empty run, so flush skips blocks that gained
    // nothing since the last write.
    pending.fill({0, -1});
    const auto flush = [&] {
        for (size_t b = 0; b < pending.size(); ++b)
            if (pending[b].first <= pending[b].second)
                keep(WriteRows(ws, layout.blocks[b], pending[b].first, pending[b].second));
        pending.fill({0, -1});
    };
    for (size_t i = 0; i < layout.places.size(); ++i) {
        const auto [block, row] = layout.places[i];
        auto& p = pending[size_t(block)];
        // The run grows to take in the new row: 8, 9 and 10 become {8, 10}. A place that occurs
        // twice, because a heading was replaced, does not widen it. WriteRows takes the text from
        // the finished layout, so the later entry is the one written.
        p = p.first <= p.second ? std::pair{std::min(p.first, row), std::max(p.second, row)}
                                : std::pair{row, row};
        // The percentages form one list over all sheets, while places start anew on each, so the
        // steps of the earlier sheets are added.
        const size_t k = step + i;
        // Cutting runs only where the percentage changes keeps calls to the spreadsheet few, yet
        // the bar still moves and the window responds.
        if (k < all.percents.size() && all.percents[k] != Progress().Percent) {
            flush();
            DrawPercent(all.percents[k]);
            YieldOnce();
        }
    }
    // Rows gathered since the last change of percentage would otherwise never be written.
    flush();
    for (const PriceBlock& b : layout.blocks) {
        // One range per run of shaded rows.
        for (size_t i = 0; i < b.shaded.size();) {
            if (!b.shaded[i]) {
                ++i;
                continue;
            }
            // Extends the run while the next row is shaded. Flags 0, 1, 1, 0 in a block starting
            // at row 8 give a single range, rows 9 to 10.
            size_t j = i;
            while (j + 1 < b.shaded.size() && b.shaded[j + 1])
                ++j;
            keep(ws.Range(Address(b.firstRow + int(i), b.column, b.firstRow + int(j), b.column + 2))
                     .Interior()
                     .SetColor(pricelist::kShade));
            i = j + 1;
        }
    }
    return worst;
}

} // namespace

// The names must match the sheets of the template exactly, or MakePrintPrice stops before filling
// anything.
QString pricelist::SheetName(int sheet) { return QStringLiteral("Печать ") + QString::number(sheet); }

PrintPriceItem PrintPriceItemOf(const QString& name, const QString& price, const QString& priceNp,
                                bool category)
{
    PrintPriceItem e;
    e.Name = name;
    e.Price = MoneyNumberText(price);
    // The tax price also tells the layout what kind of row this is. A given price is used as it
    // is, a category without one gets a single space, and anything else stays empty. The space
    // keeps a category from being overwritten by a heading that follows it directly.
    if (!priceNp.isEmpty())
        e.TaxPrice = MoneyNumberText(priceNp);
    else if (category)
        e.TaxPrice = QStringLiteral(" ");
    return e;
}

// Places the entries block by block, down each block and then on to the next, without touching the
// spreadsheet. Places and percentages are recorded once per step, in the same order, so that
// WriteSheet can replay them.
PriceLayout LayoutPrintPrice(const std::vector<PrintPriceItem>& items)
{
    using namespace pricelist;
    PriceLayout out;
    const int collected = int(items.size());
    out.limit = std::min(collected, kLimit);
    static const PrintPriceItem blank;
    // Entries are numbered from 1, and any number past the last gives a blank. The loop relies on
    // this, as it steps beyond the end of the goods.
    auto item = [&](int k) -> const PrintPriceItem& {
        return k >= 1 && k <= collected ? items[size_t(k - 1)] : blank;
    };
    int k = 0, lastWritten = 0;
    for (int s = 1; s <= kSheets; ++s) {
        const bool odd = s % 2 == 1;
        PriceSheet& sheet = out.sheets[size_t(s - 1)];
        for (int b = 0; b < 4; ++b) {
            PriceBlock& block = sheet.blocks[size_t(b)];
            block.column = 1 + 4 * b;
            block.firstRow = odd && b < 2 ? 8 : 1;
            block.rows.assign(size_t(kLastRow - block.firstRow + 1), {});
            block.shaded.assign(block.rows.size(), false);
        }
        auto at = [&](int row, int col) -> std::array<QString, 3>& {
            PriceBlock& block = sheet.blocks[size_t((col - 1) / 4)];
            return block.rows[size_t(row - block.firstRow)];
        };
        // The row starts one above the first usable one, because the loop raises it before
        // writing. The column is that of the name, and (col - 1) / 4 turns 1, 5, 9 and 13 into
        // blocks 0 to 3.
        int col = 1, row = odd ? 7 : 0;
        bool full = false;
        // The body runs at least once per sheet, so sheets after the last goods take one blank
        // entry each.
        do {
            ++k;
            ++row;
            const PrintPriceItem& e = item(k);
            // A heading with nothing under it gives its place to the next heading.
            if (row >= (odd ? 9 : 2)) {
                // Row 8 is the first in the opening blocks of an odd sheet, so 9 is the earliest
                // there with a row above it. If heading "A" stands in row 9 and heading "B" comes
                // next, the row drops from 10 to 9 and "B" replaces "A". The blank after the last
                // goods removes a trailing heading in the same way.
                const auto& above = at(row - 1, col);
                if (e.TaxPrice.isEmpty() && !above[0].isEmpty() && above[2].isEmpty())
                    --row;
            }
            at(row, col) = {e.Name, e.Price, e.TaxPrice};
            if (IsHeading(e.Name, e.TaxPrice)) {
                PriceBlock& block = sheet.blocks[size_t((col - 1) / 4)];
                block.shaded[size_t(row - block.firstRow)] = true;
            }
            // This can pass the number of collected entries, since blanks are counted too; the
            // count of goods left out is then zero.
            lastWritten = k;
            sheet.places.emplace_back((col - 1) / 4, row);
            // Must be tested before the column moves on: at the end of the fourth block there is
            // no further block to move to.
            if (col == 13 && row >= kLastRow)
                full = true;
            if (row >= kLastRow) {
                // Moving from column 1 to 5 on an odd sheet sets the row to 7, so writing resumes
                // at 8 below the header. Moving to 9 or 13 leaves 0, so it resumes at 1.
                col += 4;
                row = 0;
                if (odd && col < 6)
                    row = 7;
            }
            // The 6 allows for the blank steps of the sheets. Three goods all fit on the first
            // sheet, which ends with a blank at k = 4; the other five sheets bring k to 9, and 9 *
            // 100 / (3 + 6) is exactly 100.
            out.percents.push_back(int16_t(std::nearbyint(k * 100.0 / (out.limit + 6))));
        } while (!full && k <= out.limit);
    }
    // Goods left out: entries with a name (the grid's empty last row is none).
    for (int k = lastWritten + 1; k <= collected; ++k)
        if (!item(k).Name.isEmpty())
            ++out.leftOut;
    return out;
}

Status SetPrintPriceBorders(XlWorksheet ws, const QString& range, int16_t colour)
{
    XlRange r = ws.Range(range);
    Status worst = Status::Ok;
    // The four edge constants are consecutive, so the loop covers each side. All three settings
    // are applied to every edge even after a failure, and the first failure is returned.
    for (int edge = xlBorderLeft; edge <= xlBorderBottom; ++edge) {
        XlBorder b = r.Borders(edge);
        for (Status s : {b.SetLineStyle(xlContinuous), b.SetWeight(xlThin), b.SetColor(QBColor(colour))})
            if (!Ok(s) && Ok(worst))
                worst = s;
    }
    return worst;
}

// Returns an empty text when all went well, otherwise a message for the user. The message alone
// does not mean failure: with made set to true it only reports goods that did not fit.
QString MakePrintPrice(bool* made)
{
    using namespace pricelist;
    if (made)
        *made = false;
    const QString tpl = AppPath() + kTemplate;
    const QString copy = AppPath() + kCopy;
    // A list of an earlier run is never printed in place of this one.
    KillFile(copy);
    if (!FileExists(tpl))
        return QStringLiteral("Не найден файл !\r\n") + tpl;
    QString reason;
    if (!CopyToWorkingCopy(tpl, copy, &reason))
        return QStringLiteral("Не удалось скопировать шаблон прайса в файл\r\n") + copy +
               QStringLiteral("\r\n") + reason;
    YieldOnce();

    std::vector<PrintPriceItem> items;
    Main* m = App().main;
    if (m && m->Flex1) {
        const FlexGrid& g = *m->Flex1;
        // Bounded by the grid as well as by the price data, so that no row beyond the grid is
        // read; row 0 is not counted.
        const int32_t rows = std::min(PriceData().PriceRows, int32_t(g.Rows() - 1));
        for (int32_t r = 1; r <= rows; ++r)
            if (IsSelected(r))
                items.push_back(PrintPriceItemOf(
                    g.TextMatrix(r, price::ColName), g.TextMatrix(r, price::ColPrice),
                    g.TextMatrix(r, price::ColPriceNp),
                    g.cellBackColor(r, price::ColName) == price::kCategoryBack));
    }
    const PriceLayout layout = LayoutPrintPrice(items);

    WorkingCopyFill fill(copy);
    // An empty text means the copy is open. From here on, errors met while filling leave through
    // fill.Fail.
    const QString notOpened = fill.Open(QStringLiteral("Не удалось запустить LibreOffice: прайс не оформлен."),
                                        QStringLiteral("Не удалось открыть прайс"));
    if (!notOpened.isEmpty())
        return notOpened;
    const auto fail = [&](const QString& why) { return fill.Fail(why); };
    XlWorkbook& wb = fill.wb;
    Status st = Status::Ok;
    // All sheets are checked before the first is changed, so a template lacking one is reported
    // before any filling starts.
    for (int s = 1; s <= kSheets; ++s)
        if (!wb.Worksheets(SheetName(s)).IsValid())
            return fail(QStringLiteral("В шаблоне прайса нет листа \"%1\":\r\n").arg(SheetName(s)) + tpl);

    for (int s = 1; s <= kSheets; ++s) {
        XlWorksheet ws = wb.Worksheets(SheetName(s));
        // Contents and formats of the template area go first; the fonts, borders and shading set
        // later by WriteSheet would be lost if this came after them.
        st = ws.Range(QStringLiteral("A1:Z88")).Clear();
        if (Ok(st))
            st = ws.Rows(1, 88).SetRowHeight(10);
        if (!Ok(st))
            return fail(QStringLiteral("Не удалось оформить прайс\r\n") + copy);
    }
    const SettingsState& settings = Settings();
    const QString line1 = m && m->Text11 ? m->Text11->text() : QString();
    const QString line2 = m && m->Text12 ? m->Text12->text() : QString();
    size_t step = 0;
    for (int s = 1; s <= kSheets; ++s) {
        const PriceSheet& sheet = layout.sheets[size_t(s - 1)];
        st = WriteSheet(wb.Worksheets(SheetName(s)), s, sheet, layout, step, settings.PrintFontSize,
                        line1, line2);
        if (!Ok(st))
            return fail(QStringLiteral("Не удалось оформить прайс\r\n") + copy);
        // Moves the offset past this sheet's steps, so the next sheet finds its own percentages in
        // the common list.
        step += sheet.places.size();
    }
    const QString notSaved = fill.Save(QStringLiteral("Не удалось записать прайс"));
    if (!notSaved.isEmpty())
        return notSaved;
    // Set only once the file has been saved, so every earlier return leaves it false.
    if (made)
        *made = true;
    if (layout.leftOut > 0)
        return QStringLiteral("На шести листах прайса поместились не все выбранные товары: "
                              "не вошло позиций - %1.")
            .arg(layout.leftOut);
    return QString();
}

void Main::Command13_Click()
{
    // The window is locked before the work starts, because events are processed during it and a
    // click could otherwise start a second run. Every outcome comes back as text, so the unlocking
    // below is reached on failure too, and before the message appears.
    LockMain();
    ShowUpdate();
    YieldOnce();
    bool made = false;
    const QString why = MakePrintPrice(&made);
    HideUpdate();
    UnlockMain();
    YieldOnce();
    if (!why.isEmpty())
        MsgBox(why, vbOKOnly | (made ? vbInformation : vbExclamation), kTitle);
}

} // namespace vendaro
