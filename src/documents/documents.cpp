/*
 * Turns the open order into the printed documents of the order tab, each an Excel workbook copied
 * from a template. A menu choice reaches a maker registered by RegisterDocuments; the maker looks
 * up its row in Doc and hands it to Make. Make first reads the whole order into a DocInput, checks
 * it and picks a number, then copies the template, lets the document's fill function write to the
 * copy, and saves the counter last. The fills share LineRows, which inserts the table rows, so
 * cells below the table are addressed with the row count n added. A false result means the menu's
 * chosen action does not run.
 */
#include "documents/documents.h"

#include "documents/action_menus.h"
#include "documents/propis.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/office/editing.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

namespace vendaro {

using office::Ok;
using office::Table;
using office::XlRange;
using office::XlWorksheet;

namespace {

const QString kUnit = QStringLiteral("Шт.");
const QString kAttention = QStringLiteral("Внимание");

// Rows a document may take: the order's rows inserted into the template stay within the
// rows an .xls sheet has, with room left for the template's own rows below the table.
constexpr int64_t kMaxDocRows = office::kXlsSheetRows - 200;

void Tell(const QString& text) { MsgBox(text, vbOKOnly | vbExclamation, kAttention); }

// Text of a cell value as read from the sheet: null gives the empty text, a number goes through
// ShortestText, and a value that is neither text nor convertible to a number falls back to Qt's
// own conversion.
QString CellText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? ShortestText(d) : v.toString();
}

// Columns count from 1: 1 is A, 2 is B. One letter is all it builds, so the column must stay
// within 1 to 26.
QString Col(int column) { return QString(QChar(u'A' + column - 1)); }
QString Address(int column, int row) { return Col(column) + QString::number(row); }
// Corner cells in column, row order: Area(2, 5, 7, 8) gives "B5:G8".
QString Area(int c0, int r0, int c1, int r1)
{
    return Address(c0, r0) + QLatin1Char(':') + Address(c1, r1);
}

// Appends texts to cells of one column, the template's caption staying in front: one read
// and one write for the whole block. Rows not named are written back as read.
bool AppendTexts(XlWorksheet ws, int column, const std::vector<std::pair<int, QString>>& texts)
{
    // The front() below needs at least one entry.
    if (texts.empty())
        return true;
    // The texts may come in any row order, so the block spans the lowest to the highest row named.
    int first = texts.front().first, last = first;
    for (const auto& [row, _] : texts) {
        first = std::min(first, row);
        last = std::max(last, row);
    }
    XlRange block = ws.Range(Area(column, first, column, last));
    office::Status st;
    Table values = block.Values(&st);
    // The rows are indexed from `first` below, so a block of another height is refused before
    // anything is written.
    if (!Ok(st) || values.size() != last - first + 1)
        return false;
    // A row named twice collects both texts, as the second pass reads what the first one left in
    // the table.
    for (const auto& [row, text] : texts) {
        auto& cell = values[row - first];
        const QString before = cell.isEmpty() ? QString() : CellText(cell.front());
        cell = {before + text};
    }
    return Ok(block.SetValues(values));
}

bool AppendText(XlWorksheet ws, int column, int row, const QString& text)
{
    return AppendTexts(ws, column, {{row, text}});
}

QString LongDate(const QDate& date) { return ZakazDateText(ShortDate(date)); }

// Inserts the n line rows at `first` in one go and formats them: the rows take the format of
// the table's heading above, so they are made plain and given their own alignment and the
// bottom border of every cell. Wrapped names get the height they need.
struct LineRows {
    // `first` is the sheet row of the first line and `n` the number of lines. The template's rows
    // from `first` down move by n on Insert, which is why the fills write their totals at a fixed
    // row plus n.
    XlWorksheet ws;
    int first = 0, n = 0;
    // With first 21 and n 3 this is 23. With n 0 it falls to 20, above `first`, so each method
    // here checks n before it builds a range.
    int last() const { return first + n - 1; }

    bool Insert()
    {
        if (n == 0)
            return true;
        return Ok(ws.Rows(first, last()).Insert());
    }
    // Columns c0 to c1 are reset as a whole, then the listed columns get their own alignment. Call
    // it before MoneyFormat: the "General" number format set here would wipe out the money format.
    void Format(int c0, int c1, std::initializer_list<std::pair<int, int>> alignments)
    {
        if (n == 0)
            return;
        XlRange all = ws.Range(Area(c0, first, c1, last()));
        all.Font().SetBold(false);
        all.SetNumberFormat(QStringLiteral("General"));
        all.SetHorizontalAlignment(office::xlGeneral);
        for (const auto& [column, code] : alignments)
            ws.Range(Area(column, first, column, last())).SetHorizontalAlignment(code);
        auto bottom = all.Borders(office::xlBorderBottom);
        bottom.SetLineStyle(office::xlContinuous);
        bottom.SetWeight(office::xlThin);
        bottom.SetColor(0);
    }
    // Money columns print with two decimals and grouped thousands; the stored value stays.
    void MoneyFormat(std::initializer_list<int> columns)
    {
        if (n == 0)
            return;
        for (int column : columns)
            ws.Range(Area(column, first, column, last())).SetNumberFormat(kDocMoneyFormat);
    }
    void Fit()
    {
        if (n > 0)
            ws.Rows(first, last()).AutoFit();
    }
    // `column` is the leftmost column of the block. The table must hold n rows, one for each
    // inserted row.
    bool Write(int column, const Table& values)
    {
        if (n == 0)
            return true;
        return Ok(ws.Cells(first, column).SetValues(values));
    }
};

// A money value as a cell takes it; none leaves the cell empty.
QVariant MoneyCell(const std::optional<Money>& m) { return m ? QVariant(m->ToDouble()) : QVariant(); }

} // namespace

// ---- input ----

Money DocInput::total() const
{
    // A sum that would overflow is left out and the total so far kept. For an order that came
    // through ReadDocInput this cannot happen, as the same additions in the same order were
    // checked there.
    Money t;
    for (const DocLine& l : lines)
        t = Money::Add(t, l.sum).value_or(t);
    return t;
}

int64_t DocInput::units() const
{
    // Negative quantities count as 0, in step with the fills that write one row per piece and
    // write none for such a line. Quantities 2, -1 and 3 give 5.
    int64_t n = 0;
    for (const DocLine& l : lines)
        n += std::max<int64_t>(0, l.quantity);
    return n;
}

// Quantity of a line as a document takes it: an empty cell means one piece, other text is read by
// its leading number and rounded. A number outside the 16-bit range, such as 40000, gives none,
// and the order is then refused.
std::optional<int16_t> DocQuantity(const QString& text)
{
    if (text.isEmpty())
        return 1;
    return RoundInt16(LeadingNumber(text));
}

// Reads the order, both parties and the VAT percent from the main window in one pass, without
// yielding. The first bad value ends the reading with nothing returned and the reason in `error`,
// which may be null.
std::optional<DocInput> ReadDocInput(QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return fail(QStringLiteral("Заказ не открыт."));
    DocInput in;
    const FlexGrid& g = *m->FlexZakaz;
    // Order lines run from grid row 2 to the fourth row from the end, so a grid of 10 rows has its
    // lines in rows 2 to 7. With fewer than 5 rows the loop does not run and the document has no
    // lines.
    const int limit = g.Rows() - 3;
    Money total;
    for (int i = 2; i <= limit; ++i) {
        const QString row = QString::number(i - 1);
        DocLine line;
        line.name = g.TextMatrix(i, zakaz::ColName);
        const QString q = g.TextMatrix(i, zakaz::ColKol);
        const auto quantity = DocQuantity(q);
        if (!quantity)
            return fail(QStringLiteral("Количество в строке %1 заказа не умещается в документ: «%2».")
                            .arg(row, q));
        line.quantity = *quantity;
        const QString s = g.TextMatrix(i, zakaz::ColSum);
        const auto sum = Money::ParseMoneyText(s);
        if (!sum)
            return fail(QStringLiteral("Сумма в строке %1 заказа не является суммой денег: «%2».")
                            .arg(row, s));
        // Rounded before it is added, so that the total equals the sum of the line amounts the
        // document shows.
        line.sum = sum->RoundedToKopecks();
        const auto t = Money::Add(total, line.sum);
        if (!t)
            return fail(QStringLiteral("Сумма заказа слишком велика."));
        total = *t;
        in.lines.push_back(line);
    }
    in.date = ParseShortDate(ZakazDate());
    if (!in.date.isValid())
        return fail(QStringLiteral("Дата заказа не является датой: «%1».").arg(ZakazDate()));
    const auto text = [](QLineEdit* box) { return box ? box->text() : QString(); };
    // The list order must follow the fields of Requisites. The firm's boxes run downwards from
    // Text24 to Text17, the client's upwards from Text1 to Text8; a box that does not exist gives
    // an empty text.
    in.firm = {text(m->Text24), text(m->Text23), text(m->Text22), text(m->Text21),
               text(m->Text20), text(m->Text19), text(m->Text18), text(m->Text17)};
    in.client = {text(m->Text1), text(m->Text2), text(m->Text3), text(m->Text4),
                 text(m->Text5), text(m->Text6), text(m->Text7), text(m->Text8)};
    in.director = text(m->Text26);
    in.ndsPercent = Settings().NdsPercent;
    return in;
}

// Splits a sum that already includes VAT. A negative percent counts as 0, which leaves no VAT.
VatSplit SplitVat(Money sum, int percent)
{
    VatSplit v;
    v.without = sum.MulDivKopecks(100, 100 + std::max(percent, 0));
    // Taken as the remainder, not worked out on its own, so the two parts always add up to the
    // sum: 100.00 at 20% gives 83.33 and 16.67.
    v.vat = sum - v.without;
    return v;
}

// Price of one piece, or none for quantity 0, which leaves the price cell empty.
std::optional<Money> UnitPrice(Money sum, int16_t quantity)
{
    if (quantity == 0)
        return std::nullopt;
    // The divisor is kept positive and the sign moved to the multiplier: 300 for -3 pieces gives
    // -100. Widening to int first lets abs take -32768 as well.
    return sum.MulDiv(quantity < 0 ? -1 : 1, std::abs(int(quantity)));
}

// The unit price is the one without VAT, so the split comes first: 2 pieces for 240.00 at 20% give
// 200.00 without VAT, 40.00 VAT and a unit price of 100.00.
VatLine VatInvoiceLine(const DocLine& line, int percent)
{
    const VatSplit s = SplitVat(line.sum, percent);
    return {UnitPrice(s.without, line.quantity), s.without, s.vat, line.sum};
}

// The nine values fill columns B to J in this order. FillSchetFactura relies on it: its money
// columns 5, 6, 9 and 10 are the unit price, the sum without VAT, the VAT and the sum with VAT.
QVector<QVariant> VatInvoiceRow(const DocLine& line, const VatLine& v, int percent)
{
    return {line.name, kUnit, line.quantity, MoneyCell(v.unitPrice), v.without.ToDouble(),
            QStringLiteral("-"), QString::number(percent), v.vat.ToDouble(), v.with.ToDouble()};
}

// The leading space parts the sentence from the template's caption, after which it is appended.
// Kopecks take two digits, so 40.05 reads "40 руб. 05 коп.".
QString VatInvoiceSentence(Money total, int percent, Money vat)
{
    const Money v = vat.RoundedToKopecks();
    return QStringLiteral(" ") + SumPropis(total.RoundedToKopecks()) + QStringLiteral(", в том числе НДС ")
           + QString::number(percent) + QStringLiteral("% - ") + QString::number(v.Rubles())
           + QStringLiteral(" руб. ") + QString::number(std::abs(v.Kopecks())).rightJustified(2, u'0')
           + QStringLiteral(" коп.");
}

// `k` counts from 0, the printed number from 1. The price is stored as the unrounded quotient and
// only displayed with two decimals: 100 for 3 pieces is held as 33.333... and shown as 33.33.
QVector<QVariant> SchetRow(const DocLine& line, int k)
{
    return {QString::number(k + 1), line.name, kUnit, line.quantity,
            line.quantity == 0 ? QVariant() : QVariant(line.sum.ToDouble() / line.quantity),
            line.sum.ToDouble()};
}

// Unlike SchetRow, the price and the sum go in as texts, which is why FillNaklad sets the money
// format after the rows are written.
QVector<QVariant> NakladRow(const DocLine& line, int k)
{
    const std::optional<Money> price = UnitPrice(line.sum, line.quantity);
    return {QString::number(k + 1), line.name, kUnit, line.quantity,
            price ? QVariant(price->Text()) : QVariant(), line.sum.Text()};
}

QString DocNumberText(int32_t number, const QDate& date)
{
    return QString::number(number) + QStringLiteral(" от ") + ShortDate(date);
}

// ---- fills ----

bool FillSchet(XlWorksheet ws, const DocInput& in, int32_t number)
{
    // Rows 2 to 18 lie above the table, so their numbers hold whatever the order's length. Rows 9
    // and 17 are not named and go back as read.
    const Requisites& f = in.firm;
    const Requisites& c = in.client;
    bool ok = AppendTexts(ws, 2,
                          {{2, f.name}, {3, f.address}, {4, f.account}, {5, f.corrAccount},
                           {6, f.bank}, {7, f.inn}, {8, f.bik}, {10, c.name}, {11, c.address},
                           {12, c.account}, {13, c.corrAccount}, {14, c.bank}, {15, c.inn},
                           {16, c.bik}, {18, DocNumberText(number, in.date)}});
    const int n = int(in.lines.size());
    LineRows rows{ws, 21, n};
    // A failed step does not stop the fill; `ok` only remembers it, and Make then throws the whole
    // copy away.
    ok &= rows.Insert();
    rows.Format(2, 7, {{6, office::xlRightShort}, {7, office::xlRightShort}});
    rows.MoneyFormat({6, 7});
    Table values;
    for (int k = 0; k < n; ++k)
        values.push_back(SchetRow(in.lines[k], k));
    ok &= rows.Write(2, values);
    rows.Fit();
    const Money total = in.total().RoundedToKopecks();
    // Below the table the rows move with n: with 3 lines the table takes rows 21 to 23, the total
    // stands in row 25 and the sum in words in row 27.
    ok &= Ok(ws.Cells(22 + n, 7).SetValue(total.Text()));
    ok &= AppendText(ws, 2, 24 + n, QStringLiteral(" ") + SumPropis(total));
    return ok;
}

bool FillSchetFactura(XlWorksheet ws, const DocInput& in, int32_t number)
{
    const Requisites& f = in.firm;
    const Requisites& c = in.client;
    // The firm's name is written twice, in rows 3 and 6, and so is the client's, in rows 7 and 8.
    bool ok = AppendTexts(ws, 2,
                          {{2, DocNumberText(number, in.date)}, {3, f.name}, {4, f.address},
                           {5, f.inn}, {6, f.name}, {7, c.name}, {8, c.name}, {9, c.address},
                           {10, c.inn}});
    const int n = int(in.lines.size());
    const int p = in.ndsPercent;
    LineRows rows{ws, 14, n};
    ok &= rows.Insert();
    rows.Format(2, 16, {{5, office::xlRightShort}, {6, office::xlRightShort},
                        {9, office::xlRightShort}, {10, office::xlRightShort}});
    rows.MoneyFormat({5, 6, 9, 10});
    Table values;
    // The totals add up the rounded line values instead of splitting the order's total, so that
    // they match the columns above them. Three lines of 1.00 at 20% give 2.49 and 0.51, where
    // splitting 3.00 would give 2.50 and 0.50.
    Money without, vat, with;
    for (const DocLine& l : in.lines) {
        const VatLine v = VatInvoiceLine(l, p);
        values.push_back(VatInvoiceRow(l, v, p));
        without = Money::Add(without, v.without).value_or(without);
        vat = Money::Add(vat, v.vat).value_or(vat);
        with = Money::Add(with, v.with).value_or(with);
    }
    ok &= rows.Write(2, values);
    rows.Fit();
    // The totals row: its template values plus the lines; a cell holding text stays.
    XlRange totals = ws.Range(Area(6, 15 + n, 10, 15 + n));
    office::Status st;
    Table t = totals.Values(&st);
    // One row of five cells, F to J, is needed for the indexes used below. After an earlier
    // failure the totals are skipped too, as the copy is discarded anyway.
    ok &= Ok(st) && t.size() == 1 && t[0].size() == 5;
    // Holds the VAT of the lines alone unless the template's VAT cell is a number or empty; then
    // the sentence states the same figure as the totals row.
    Money vatTotal = vat;
    if (ok) {
        // Adds the lines' sum to one totals cell, counted from column F: 0 is F, 3 is I, 4 is J.
        // An empty cell counts as 0. For a text cell or an overflow it returns none and leaves the
        // cell as it was.
        const auto add = [&](int index, Money lines) -> std::optional<Money> {
            QVariant& cell = t[0][index];
            if (!cell.isNull() && cell.typeId() == QMetaType::QString)
                return std::nullopt;
            const auto base = Money::FromDouble(cell.isNull() ? 0.0 : cell.toDouble());
            const auto sum = base ? Money::Add(*base, lines) : std::nullopt;
            if (sum)
                cell = sum->ToDouble();
            return sum;
        };
        add(0, without);
        if (const auto v = add(3, vat))
            vatTotal = *v;
        add(4, with);
        // All five cells go back in one write, G and H with the values just read.
        ok &= Ok(totals.SetValues(t));
    }
    ok &= AppendText(ws, 2, 17 + n, VatInvoiceSentence(in.total(), p, vatTotal));
    return ok;
}

// Same plan as FillSchet with the table at row 10: the total goes to row 11 + n, and the sum in
// words to row 13 + n, here in column C.
bool FillNaklad(XlWorksheet ws, const DocInput& in, int32_t number)
{
    bool ok = AppendTexts(ws, 2, {{2, in.firm.name}, {3, in.client.name},
                                  {7, DocNumberText(number, in.date)}});
    const int n = int(in.lines.size());
    LineRows rows{ws, 10, n};
    ok &= rows.Insert();
    rows.Format(2, 7, {{6, office::xlRightShort}, {7, office::xlRightShort}});
    Table values;
    for (int k = 0; k < n; ++k)
        values.push_back(NakladRow(in.lines[k], k));
    ok &= rows.Write(2, values);
    // After the texts: the office marks a cell that takes a numeric text as text.
    rows.MoneyFormat({6, 7});
    rows.Fit();
    const Money total = in.total().RoundedToKopecks();
    ok &= Ok(ws.Cells(11 + n, 7).SetValue(total.Text()));
    ok &= AppendText(ws, 3, 13 + n, QStringLiteral(" ") + SumPropis(total));
    return ok;
}

bool FillGarant(XlWorksheet ws, const DocInput& in, const QString& logoPath)
{
    // A missing logo leaves the card without the picture.
    if (FileExists(logoPath))
        ws.Shapes().AddPicture(logoPath, true, true, 2, -2, 375, 60);
    bool ok = AppendText(ws, 1, 2, LongDate(in.date));
    ws.Range(QStringLiteral("A2")).Font().SetSize(14);
    ws.Range(QStringLiteral("A2")).Font().SetBold(true);
    // One row per piece, not per order line, since each piece gets its own line on the card:
    // quantities 2 and 1 make three rows, numbered 1 to 3. Make has already limited this count, so
    // it fits an int and the sheet.
    const int n = int(in.units());
    LineRows rows{ws, 5, n};
    ok &= rows.Insert();
    rows.Format(1, 4, {});
    Table values;
    values.reserve(n);
    for (const DocLine& l : in.lines)
        for (int u = 0; u < l.quantity; ++u)
            values.push_back({QString::number(values.size() + 1), l.name, QStringLiteral(" "),
                              QStringLiteral(" ")});
    ok &= rows.Write(1, values);
    rows.Fit();
    // The firm's name goes in front of the template's text here, so the cell is read first and
    // written back whole.
    XlRange firm = ws.Cells(7 + n, 1);
    office::Status st;
    const QString before = CellText(firm.Value(&st));
    ok &= Ok(st);
    ok &= Ok(firm.SetValue(QStringLiteral("Фирма ") + in.firm.name + QStringLiteral(" ") + before));
    return ok;
}

// Goes into a single cell: character 10 is a line break inside it, and the run of 33 underscores
// leaves a blank to be filled in on paper.
QString DogovorPreamble(const DocInput& in)
{
    return in.firm.name + QStringLiteral(" именуемый в дальнейшем 'Продавец' в лице директора ")
           + in.director + QStringLiteral(", действующего на основании Устава с одной стороны и, ")
           + in.client.name
           + QStringLiteral(", именуемый в дальнейшем 'Покупатель', действующий на ") + QChar(10)
           + QStringLiteral("основании ") + QString(33, u'_')
           + QStringLiteral(", с другой стороны заключили настоящий договор о нижеследующем :");
}

// One cell with a line for each requisite, parted by line feeds and ending in one.
QString RequisiteBlock(const Requisites& r)
{
    const QChar lf(10);
    return r.name + lf + QStringLiteral("ИНН ") + r.inn + lf + QStringLiteral("р/сч. ") + r.account
           + lf + r.bank + lf + QStringLiteral("БИК ") + r.bik + lf + QStringLiteral("кор.сч. ")
           + r.corrAccount + lf + QStringLiteral("Адрес:  ") + r.address + lf
           + QStringLiteral("тел. ") + r.telephone + lf;
}

bool FillDogovor(XlWorksheet ws, const DocInput& in)
{
    bool ok = Ok(ws.Range(QStringLiteral("D3")).SetValue(LongDate(in.date)));
    ok &= Ok(ws.Range(QStringLiteral("A5")).SetValue(DogovorPreamble(in)));
    const int n = int(in.units());
    LineRows rows{ws, 9, n};
    ok &= rows.Insert();
    // Covers columns B to E only. The price column F gets its plain font and money format
    // separately below.
    rows.Format(2, 5, {});
    if (n > 0)
        ws.Range(Area(6, rows.first, 6, rows.last())).Font().SetBold(false);
    rows.MoneyFormat({6});
    // Two blocks because the columns are not adjacent: the number and name go to B and C, the
    // price to F, and D and E are not written.
    Table numbers, prices;
    numbers.reserve(n);
    prices.reserve(n);
    for (const DocLine& l : in.lines) {
        // Worked out once per order line and repeated for each of its pieces. A line with quantity
        // 0 or less adds no row to either block, which keeps both at n rows.
        const QVariant price = MoneyCell(UnitPrice(l.sum, l.quantity));
        for (int u = 0; u < l.quantity; ++u) {
            numbers.push_back({QString::number(numbers.size() + 1), l.name});
            prices.push_back({price});
        }
    }
    ok &= rows.Write(2, numbers);
    ok &= rows.Write(6, prices);
    rows.Fit();
    ok &= Ok(ws.Cells(10 + n, 6).SetValue(in.total().Text()));
    ok &= Ok(ws.Cells(22 + n, 3).SetValue(RequisiteBlock(in.firm)));
    ok &= Ok(ws.Cells(22 + n, 5).SetValue(RequisiteBlock(in.client)));
    return ok;
}

// ---- counters ----

std::optional<int32_t> NextDocNumber(const QString& key, QString* error)
{
    const QString stored = GetSetting(kSettingsApp, kSectionData, key, QStringLiteral("0"));
    const auto refuse = [&](const char* text) -> std::optional<int32_t> {
        if (error)
            *error = QString::fromUtf8(text).arg(key, stored);
        return std::nullopt;
    };
    const QString digits = stored.trimmed();
    bool isNumber = false;
    const int32_t last = digits.toInt(&isNumber);
    // Digits past the 32-bit range: a negative one is below 0 all the same, any other has
    // numbers no counter can give.
    static const QRegularExpression kDigits(QStringLiteral("^([+-]?)[0-9]+$"));
    // Consulted only when toInt failed, to tell digits too long for 32 bits from text that is no
    // number. "99999999999" matches and is reported as used up, not as unreadable.
    const auto whole = isNumber ? QRegularExpressionMatch() : kDigits.match(digits);
    if (!isNumber && !whole.hasMatch())
        return refuse("Счетчик «%1» (раздел «Data» настроек программы) хранит не число: «%2». "
                      "Документ не создан.");
    if ((isNumber && last < 0) || (!isNumber && whole.captured(1) == QLatin1String("-")))
        return refuse("Счетчик «%1» (раздел «Data» настроек программы) хранит отрицательное "
                      "число: «%2». Документ не создан.");
    // At this point a value that is not a 32-bit number can only be one too large. Refusing the
    // maximum as well keeps the addition below from overflowing.
    if (!isNumber || last == std::numeric_limits<int32_t>::max())
        return refuse("Номера счетчика «%1» (раздел «Data» настроек программы) исчерпаны: «%2». "
                      "Документ не создан.");
    return last + 1;
}

// ---- makers ----

namespace {

struct DocumentsState {
    // A maker is at work: a second click or a mailbox command that reaches the menu while
    // it yields makes nothing.
    bool making = false;
};

// Clears the flag on each way out of Make, early returns included; a flag left set would block all
// further documents of the run.
struct Making {
    DocumentsState& s;
    explicit Making(DocumentsState& state) : s(state) { s.making = true; }
    ~Making() { s.making = false; }
};

using Fill = std::function<bool(XlWorksheet, const DocInput&, int32_t number)>;

struct Document {
    QString file;
    QString counter;     // empty: no number
    // The document states the order's total: Make then refuses an order whose total PropisFits
    // rejects. The warranty card carries no sums and leaves this false.
    bool statesTotal = false;
    Fill fill;           // empty: the template unchanged
};

// An .xls book (an OLE2 compound file) or an Open XML one (a zip); the office would open any
// other file as a text table and fill that.
bool IsWorkbookFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The OLE2 signature takes all eight bytes, the zip one the first four. A file shorter than
    // its signature matches neither.
    const QByteArray head = f.read(8);
    return head == QByteArray::fromHex("d0cf11e0a1b11ae1") || head.startsWith("PK\x03\x04");
}

// Copies the template over the working copy. False, the operator told, when the template is
// missing or the copy is held open in the user's spreadsheet program.
bool CopyTemplate(const QString& file)
{
    const QString from = AppPath() + paths::kPrint + file;
    const QString to = AppPath() + paths::kTemp + file;
    if (!CheckFile(from))
        return false;
    if (!IsWorkbookFile(from)) {
        Tell(QStringLiteral("Шаблон документа не является книгой Excel:\r\n") + from);
        return false;
    }
    // Asked before copying, so the operator is told to close the document instead of seeing a
    // failed copy.
    if (office::OpenInUserOffice(to)) {
        Tell(QStringLiteral("Документ открыт в редакторе таблиц. Закройте его и повторите.\r\n") + to);
        return false;
    }
    QString reason;
    if (!CopyToWorkingCopy(from, to, &reason)) {
        Tell(QStringLiteral("Не удалось заполнить документ\r\n") + to + QStringLiteral("\r\n") + reason);
        return false;
    }
    return true;
}

// Runs one document from reading the order to the finished working copy. True means the copy is
// ready for the chosen action; false means it must not run.
bool Make(const Document& d)
{
    auto& state = App().state<DocumentsState>();
    if (state.making)
        return false;
    Making making(state);
    LongOperation operation;
    const QString path = AppPath() + paths::kTemp + d.file;
    // Documents without a fill take nothing from the order, so they can be made with no order
    // open.
    if (!d.fill)
        return CopyTemplate(d.file);

    // Everything the document takes is read here, before the first yield.
    QString error;
    auto in = ReadDocInput(&error);
    if (in && d.statesTotal && !PropisFits(in->total())) {
        error = QStringLiteral("Сумма заказа %1 не может быть указана в документе.")
                    .arg(in->total().Text());
        in.reset();
    }
    // Some fills insert a row per order line, others a row per piece, and the larger count is held
    // to the limit for all of them. One line of 500 pieces is one row in the invoice but 500 in
    // the contract.
    if (in && std::max<int64_t>(int64_t(in->lines.size()), in->units()) > kMaxDocRows) {
        error = QStringLiteral("Заказ слишком велик для одного документа.");
        in.reset();
    }
    // The number is only picked here. It stays unsaved until the workbook is written, so a failure
    // further on leaves the counter as it was.
    int32_t number = 0;
    if (in && !d.counter.isEmpty()) {
        const auto next = NextDocNumber(d.counter, &error);
        if (!next)
            in.reset();
        else
            number = *next;
    }
    if (!in) {
        Tell(error);
        return false;
    }
    // Comes after all checks of the order, so a refused order leaves the previous working copy
    // untouched.
    if (!CopyTemplate(d.file))
        return false;

    // The inner block destroys the office objects before the code below yields or deletes the
    // file. `app` is declared first and so goes last, after the sheet and the workbook.
    bool ok = false;
    {
        office::ExcelApp app;
        office::Status st;
        auto wb = app.Workbooks().Open(path, &st);
        XlWorksheet ws = wb.Worksheets(1);
        if (Ok(st) && ws.IsValid() && Ok(ws.Activate())) {
            ok = d.fill(ws, *in, number);
            // Saves and closes even after a failed fill; such a copy is deleted below. A failed
            // save counts as a failed document.
            ok &= Ok(wb.Close(true));
        }
        app.Quit();
    }
    YieldOnce();
    // Last step on purpose: a counter that cannot be stored fails the document too, otherwise the
    // next one would carry the same number.
    if (ok && !d.counter.isEmpty()
        && !SaveSetting(kSettingsApp, kSectionData, d.counter, QString::number(number)))
        ok = false;
    if (!ok) {
        // No blank or half-filled copy for the action, and no number used up.
        KillFile(path);
        Tell(QStringLiteral("Не удалось заполнить документ\r\n") + path);
        return false;
    }
    YieldOnce();
    return true;
}

// The table is built on first use and stays for the life of the process, so the references handed
// out remain valid. The name must be one of the keys below, as at() throws for an unknown one.
const Document& Doc(const char* name)
{
    static const std::map<QString, Document> docs = [] {
        std::map<QString, Document> m;
        const auto plain = [&](const char* file) {
            m[QString::fromLatin1(file)] = {QString::fromLatin1(file), QString(), false, {}};
        };
        plain("prixodorder.xls");
        plain("rasxodorder.xls");
        plain("platpor.xls");
        plain("doveren.xls");
        m[QStringLiteral("schet.xls")] = {QStringLiteral("schet.xls"), kCounterSchet, true, FillSchet};
        m[QStringLiteral("schet_factura.xls")] = {QStringLiteral("schet_factura.xls"),
                                                  kCounterSchetFactura, true, FillSchetFactura};
        m[QStringLiteral("naklad.xls")] = {QStringLiteral("naklad.xls"), kCounterNaklad, true, FillNaklad};
        // The application folder is asked for when the fill runs, not when the table is built, so
        // no path is frozen into it.
        m[QStringLiteral("garant.xls")] = {
            QStringLiteral("garant.xls"), QString(), false,
            [](XlWorksheet ws, const DocInput& in, int32_t) {
                return FillGarant(ws, in, AppPath() + paths::kLogo);
            }};
        m[QStringLiteral("dogovor.xls")] = {
            QStringLiteral("dogovor.xls"), QString(), true,
            [](XlWorksheet ws, const DocInput& in, int32_t) { return FillDogovor(ws, in); }};
        return m;
    }();
    return docs.at(QString::fromLatin1(name));
}

} // namespace

// The name given to Doc must match its key there exactly. These first four only copy their
// template; the ones below fill it from the order.
bool MakePrixodOrder() { return Make(Doc("prixodorder.xls")); }
bool MakeRasxodOrder() { return Make(Doc("rasxodorder.xls")); }
bool MakePlatPor() { return Make(Doc("platpor.xls")); }
bool MakeDoveren() { return Make(Doc("doveren.xls")); }
bool MakeSchet() { return Make(Doc("schet.xls")); }
bool MakeSchetFactura() { return Make(Doc("schet_factura.xls")); }
bool MakeNaklad() { return Make(Doc("naklad.xls")); }
bool MakeGarant() { return Make(Doc("garant.xls")); }
bool MakeDogovor() { return Make(Doc("dogovor.xls")); }

// Must run before the document menu is used: a document without a maker goes straight to the
// action on whatever working copy is there. The assertion disappears in release builds, hence the
// cast that marks the parameter as used.
void RegisterDocuments(Program& program)
{
    // The document menu's table belongs to the running program.
    Q_ASSERT(&program == &App());
    (void)program;
    // The captions must equal those of the table in action_menus.cpp letter for letter, as
    // SetDocumentMaker finds its row by comparing them. The order here does not matter.
    const struct {
        const char* text;
        bool (*make)();
    } makers[] = {{"Счет", MakeSchet},
                  {"Счет-фактура", MakeSchetFactura},
                  {"Накладная", MakeNaklad},
                  {"Гарант. талон", MakeGarant},
                  {"Договор", MakeDogovor},
                  {"Приходный ордер", MakePrixodOrder},
                  {"Расходный ордер", MakeRasxodOrder},
                  {"Платежное поруч.", MakePlatPor},
                  {"Доверенность", MakeDoveren}};
    for (const auto& m : makers)
        SetDocumentMaker(QString::fromUtf8(m.text), m.make);
}

} // namespace vendaro
