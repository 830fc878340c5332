// The templates of the nine business documents. Each keeps the cells that the program fills
// (its captions in front of the appended values, the first line row, the totals and words
// rows) and is otherwise laid out like the unified form of that document. No firm data: the
// requisites come from the firm and client fields when a document is filled, and the four
// forms that are not filled are printed blank for the operator to fill by hand.
#include "templates_docs.h"

#include <QStringList>

namespace vendaro::templates {

using namespace office;

namespace {

const QString kLine = QStringLiteral("____________________");
const QString kShortLine = QStringLiteral("__________");

// Writing helpers over one sheet; every status is gathered into `ok`.
struct Form {
    // The first sheet of the workbook: each writer passes wb.Worksheets(1), so the workbook must
    // come with at least one sheet.
    XlWorksheet ws;
    // Gathered with &=, which does not short-circuit: after a failed call the remaining ones still
    // run, and once false it stays false until the writer returns it.
    bool ok = true;

    // Sets column widths from A on, one letter per width, so the list cannot go past Z; the
    // longest one here has 16 entries and ends at P.
    void Widths(std::initializer_list<double> widths)
    {
        char c = 'A';
        for (double w : widths)
            ok &= Ok(ws.Columns(QString(QChar(c++))).SetColumnWidth(w));
    }
    XlRange R(const QString& a) const { return ws.Range(a); }
    // Sets size and weight along with the value, so a different font size for the same cell has to
    // be set after Text. For a merged block the callers pass its first cell.
    void Text(const QString& a, const QString& t, double size = 10, bool bold = false)
    {
        XlRange r = R(a);
        ok &= Ok(r.SetValue(t));
        ok &= Ok(r.Font().SetSize(size));
        ok &= Ok(r.Font().SetBold(bold));
    }
    // A merged block whose long texts wrap inside it.
    void Block(const QString& a, bool wrap = true)
    {
        // Only merges and wraps; the text goes in separately, before or after, at the first cell
        // of the block.
        ok &= Ok(R(a).Merge());
        if (wrap)
            ok &= Ok(R(a).SetWrapText(true));
    }
    // Draws thin black lines for every edge constant from xlBorderLeft to xlBorderBottom. The loop
    // counts through them, so it relies on their being consecutive, with the bottom edge last.
    void Box(const QString& a)
    {
        XlRange r = R(a);
        for (int edge = xlBorderLeft; edge <= xlBorderBottom; ++edge) {
            ok &= Ok(r.Borders(edge).SetLineStyle(xlContinuous));
            ok &= Ok(r.Borders(edge).SetWeight(xlThin));
            ok &= Ok(r.Borders(edge).SetColor(0));
        }
    }
    // The bottom edge alone, in the style of Box: a line to be written on or filled in.
    void Under(const QString& a)
    {
        XlRange r = R(a);
        ok &= Ok(r.Borders(xlBorderBottom).SetLineStyle(xlContinuous));
        ok &= Ok(r.Borders(xlBorderBottom).SetWeight(xlThin));
        ok &= Ok(r.Borders(xlBorderBottom).SetColor(0));
    }
    void Align(const QString& a, int code) { ok &= Ok(R(a).SetHorizontalAlignment(code)); }
    void Height(int row, double points) { ok &= Ok(ws.Rows(row).SetRowHeight(points)); }
    // A table heading row: bordered, bold, centred, wrapped.
    void Heading(int row, char first, const QStringList& titles, double height)
    {
        // After the loop c stands one past the last title, hence c - 1 in the area. Heading(9,
        // 'D', two titles) writes D9 and E9, leaves c at 'F' and frames D9:E9. The list must not
        // be empty, or the area would end left of its start.
        char c = first;
        for (const QString& t : titles) {
            const QString a = QString(QChar(c++)) + QString::number(row);
            Text(a, t, 9, true);
        }
        const QString area = QString(QChar(first)) + QString::number(row) + QLatin1Char(':')
                             + QString(QChar(c - 1)) + QString::number(row);
        Box(area);
        Align(area, xlCenterShort);
        ok &= Ok(R(area).SetWrapText(true));
        Height(row, height);
    }
    // A small caption under a line to be filled by hand.
    void Hint(const QString& a, const QString& t)
    {
        // Centres in the one cell only; where the line above spans several columns, the callers
        // merge the same span afterwards with Block and wrapping off.
        Text(a, t, 7);
        Align(a, xlCenterShort);
    }
};

// Joins a column letter and a row number: Addr('B', 15) is "B15". It takes a single letter, so
// columns run from A to Z.
QString Addr(char c, int row) { return QString(QChar(c)) + QString::number(row); }

// The form's own number and its approval, top right.
void FormStamp(Form& f, const QString& a, const QString& text)
{
    f.Text(a, text, 7);
    f.Align(a, xlRightShort);
}

// ---- cash orders ----

bool WriteCashOrder(XlWorkbook wb, bool income)
{
    // One writer for both cash orders. They share the layout of rows 1 to 13 and the line-by-line
    // part below; income selects the captions, the form code, the column order and the lines, and
    // adds the receipt in column H.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(income ? QStringLiteral("Приходный ордер")
                                   : QStringLiteral("Расходный ордер")));
    // The correspondent account's column holds "Корреспондирующий" on one line.
    if (income)
        f.Widths({12, 14, 20, 15, 12, 10, 2, 30});
    else
        f.Widths({14, 20, 15, 12, 12, 10, 2, 30});
    FormStamp(f, QStringLiteral("F1"),
              income ? QStringLiteral("Унифицированная форма № КО-1")
                     : QStringLiteral("Унифицированная форма № КО-2"));
    FormStamp(f, QStringLiteral("F2"),
              QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.98 № 88"));
    f.Text(QStringLiteral("F3"), QStringLiteral("Код"), 8, true);
    // A column of three: the heading, the form's code in F4, and an empty F5 beside the caption in
    // E5.
    f.Box(QStringLiteral("F3:F5"));
    f.Align(QStringLiteral("F3"), xlCenterShort);
    f.Text(QStringLiteral("E4"), QStringLiteral("Форма по ОКУД"), 8);
    f.Align(QStringLiteral("E4"), xlRightShort);
    f.Text(QStringLiteral("F4"), income ? QStringLiteral("0310001") : QStringLiteral("0310002"), 8);
    f.Align(QStringLiteral("F4"), xlCenterShort);
    f.Text(QStringLiteral("E5"), QStringLiteral("по ОКПО"), 8);
    f.Align(QStringLiteral("E5"), xlRightShort);
    f.Text(QStringLiteral("A5"), QStringLiteral("Организация"), 9);
    f.Under(QStringLiteral("B5:D5"));
    f.Hint(QStringLiteral("B6"), QStringLiteral("(организация)"));
    f.Block(QStringLiteral("B6:D6"), false);
    f.Text(QStringLiteral("A7"), QStringLiteral("Структурное подразделение"), 9);
    // Starts at C, unlike the line in row 5, because the longer caption in A7 runs on over the
    // empty B7.
    f.Under(QStringLiteral("C7:D7"));

    // Number and date stand in D9:E9 with the empty boxes D10:E10 under them; the title in A10
    // shares that lower row.
    f.Heading(9, 'D', {QStringLiteral("Номер документа"), QStringLiteral("Дата составления")}, 24);
    f.Box(QStringLiteral("D10:E10"));
    f.Text(QStringLiteral("A10"), income ? QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР")
                                         : QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"),
           12, true);
    f.Height(10, 20);

    // The two forms order their columns differently: the correspondent account is column C in the
    // income order and B in the expense order, which is why the widths above differ. The sum is
    // column E in both.
    if (income)
        f.Heading(12, 'A', {QStringLiteral("Дебет"), QStringLiteral("Кредит: код структурного подразделения"),
                            QStringLiteral("Корреспондирующий счет, субсчет"),
                            QStringLiteral("Код аналитического учета"),
                            QStringLiteral("Сумма, руб. коп."), QStringLiteral("Код целевого назначения")},
                  48);
    else
        f.Heading(12, 'A', {QStringLiteral("Дебет: код структурного подразделения"),
                            QStringLiteral("Корреспондирующий счет, субсчет"),
                            QStringLiteral("Код аналитического учета"), QStringLiteral("Кредит"),
                            QStringLiteral("Сумма, руб. коп."), QStringLiteral("Код целевого назначения")},
                  48);
    f.Box(QStringLiteral("A13:F13"));
    f.Height(13, 18);

    // The next free row. Both the lambda and the direct writes below move it, so adding a line
    // shifts everything under it; the receipt in column H counts its own rows.
    int r = 15;
    // Caption in A, writing line over B to F, and a hint in the row below if one is given. A line
    // without a hint takes one row, a line with one takes two: in the income order "Сумма" stands
    // in row 17, its hint in 18, and r ends at 19.
    const auto line = [&](const QString& caption, const QString& hint = QString()) {
        f.Text(Addr('A', r), caption, 10);
        f.Under(Addr('B', r) + QLatin1Char(':') + Addr('F', r));
        if (!hint.isEmpty()) {
            f.Hint(Addr('B', r + 1), hint);
            f.Block(Addr('B', r + 1) + QLatin1Char(':') + Addr('F', r + 1), false);
            ++r;
        }
        ++r;
    };
    if (income) {
        line(QStringLiteral("Принято от"));
        line(QStringLiteral("Основание:"));
        line(QStringLiteral("Сумма"), QStringLiteral("(прописью)"));
        // Written directly in column E, so the step to the next row, which the lambda would make,
        // follows by hand.
        f.Text(Addr('E', r), QStringLiteral("руб. ____ коп."), 10);
        ++r;
        line(QStringLiteral("В том числе"));
        line(QStringLiteral("Приложение"));
        ++r;
        line(QStringLiteral("Главный бухгалтер"), QStringLiteral("(подпись)                         (расшифровка подписи)"));
        line(QStringLiteral("Получил кассир"), QStringLiteral("(подпись)                         (расшифровка подписи)"));
    } else {
        line(QStringLiteral("Выдать"), QStringLiteral("(фамилия, имя, отчество)"));
        line(QStringLiteral("Основание:"));
        line(QStringLiteral("Сумма"), QStringLiteral("(прописью)"));
        f.Text(Addr('E', r), QStringLiteral("руб. ____ коп."), 10);
        ++r;
        line(QStringLiteral("Приложение"));
        ++r;
        line(QStringLiteral("Руководитель организации"),
             QStringLiteral("(должность)          (подпись)          (расшифровка подписи)"));
        line(QStringLiteral("Главный бухгалтер"), QStringLiteral("(подпись)                         (расшифровка подписи)"));
        line(QStringLiteral("Получил:"), QStringLiteral("(сумма прописью)"));
        f.Text(Addr('A', r), QStringLiteral("«____» ______________ 20___ г.          Подпись ____________"), 10);
        // One step for this row and one for a blank row after it: with the lines above, the date
        // stands in row 29 and the next caption in row 31.
        r += 2;
        line(QStringLiteral("По"), QStringLiteral("(наименование, номер, дата и место выдачи документа, удостоверяющего личность получателя)"));
        line(QStringLiteral("Выдал кассир"), QStringLiteral("(подпись)                         (расшифровка подписи)"));
    }

    // The receipt sits in H, beyond the narrow column G whose right border is the cutting line.
    // The expense order sets widths for both columns too but writes nothing in them.
    if (income) {
        // The receipt, cut off along the dashed line and handed to the payer.
        XlRange cut = f.R(QStringLiteral("G1:G40"));
        f.ok &= Ok(cut.Borders(xlBorderRight).SetLineStyle(xlDash));
        f.ok &= Ok(cut.Borders(xlBorderRight).SetWeight(xlThin));
        f.Text(QStringLiteral("H3"), QStringLiteral("Организация ______________________"), 9);
        f.Text(QStringLiteral("H6"), QStringLiteral("КВИТАНЦИЯ"), 12, true);
        f.Align(QStringLiteral("H6"), xlCenterShort);
        const QStringList receipt = {
            QStringLiteral("к приходному кассовому ордеру № ______"),
            QStringLiteral("от «____» ______________ 20___ г."),
            QStringLiteral("Принято от ________________________"),
            QStringLiteral("__________________________________"),
            QStringLiteral("Основание: ________________________"),
            QStringLiteral("__________________________________"),
            QStringLiteral("Сумма __________ руб. ____ коп."),
            QStringLiteral("__________________________________"),
            QStringLiteral("(прописью)"),
            QStringLiteral("В том числе _______________________"),
            QStringLiteral("«____» ______________ 20___ г."),
            QStringLiteral("М. П. (штампа)"),
            QStringLiteral("Главный бухгалтер ________________"),
            QStringLiteral("Кассир ___________________________"),
        };
        // A counter of its own, independent of r: the fourteen strings fill H7 to H20, right under
        // the title in H6.
        int rr = 7;
        for (const QString& t : receipt)
            f.Text(Addr('H', rr++), t, 9);
    }
    // False if any office call above reported a failure; the sheet may then be partly filled.
    return f.ok;
}

// Fixes the flag, so that both orders have the one-argument form that DocumentTemplates stores.
bool WritePrixodOrder(XlWorkbook wb) { return WriteCashOrder(wb, true); }
bool WriteRasxodOrder(XlWorkbook wb) { return WriteCashOrder(wb, false); }

// ---- payment order ----

bool WritePlatPor(XlWorkbook wb)
{
    // Works with fixed addresses over columns A to H. The areas of the grid below fit together
    // without overlapping, so moving one edge means moving its neighbours too.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Платежное поручение")));
    f.Widths({22, 14, 10, 8, 10, 8, 11, 16});
    f.Text(QStringLiteral("H1"), QStringLiteral("0401060"), 10, true);
    f.Box(QStringLiteral("H1"));
    f.Align(QStringLiteral("H1"), xlCenterShort);
    f.Under(QStringLiteral("A2:B2"));
    f.Hint(QStringLiteral("A3"), QStringLiteral("Поступ. в банк плат."));
    f.Hint(QStringLiteral("B3"), QStringLiteral("Списано со сч. плат."));
    f.Text(QStringLiteral("A5"), QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № ______"), 12, true);
    f.Under(QStringLiteral("C5:D5"));
    f.Under(QStringLiteral("F5:G5"));
    f.Hint(QStringLiteral("C6"), QStringLiteral("Дата"));
    f.Block(QStringLiteral("C6:D6"), false);
    f.Hint(QStringLiteral("F6"), QStringLiteral("Вид платежа"));
    f.Block(QStringLiteral("F6:G6"), false);

    f.Text(QStringLiteral("A8"), QStringLiteral("Сумма прописью"), 9);
    f.Block(QStringLiteral("B8:H9"));
    f.Box(QStringLiteral("A8:H9"));

    // The grid of payer, banks and payee, with their numbers on the right.
    const auto cell = [&](const QString& area, const QString& text) {
        // Merges, frames and then writes at the first cell of the area: section cuts "A10:B10" at
        // the colon and yields "A10". Single cells are passed in the same form, as "F10:F10".
        f.Block(area);
        f.Box(area);
        const QString first = area.section(QLatin1Char(':'), 0, 0);
        f.Text(first, text, 9);
    };
    cell(QStringLiteral("A10:B10"), QStringLiteral("ИНН"));
    cell(QStringLiteral("C10:E10"), QStringLiteral("КПП"));
    cell(QStringLiteral("F10:F10"), QStringLiteral("Сумма"));
    // An empty text still merges, frames and sets the font, which leaves a ready cell for the
    // value beside its caption.
    cell(QStringLiteral("G10:H10"), QString());
    // The two leading line feeds leave empty text lines above the caption, and they show as such
    // because Block has turned wrapping on.
    cell(QStringLiteral("A11:E12"), QStringLiteral("\n\nПлательщик"));
    cell(QStringLiteral("F11:F12"), QStringLiteral("Сч. №"));
    cell(QStringLiteral("G11:H12"), QString());
    cell(QStringLiteral("A13:E14"), QStringLiteral("\n\nБанк плательщика"));
    cell(QStringLiteral("F13:F13"), QStringLiteral("БИК"));
    cell(QStringLiteral("F14:F14"), QStringLiteral("Сч. №"));
    cell(QStringLiteral("G13:H13"), QString());
    cell(QStringLiteral("G14:H14"), QString());
    cell(QStringLiteral("A15:E16"), QStringLiteral("\n\nБанк получателя"));
    cell(QStringLiteral("F15:F15"), QStringLiteral("БИК"));
    cell(QStringLiteral("F16:F16"), QStringLiteral("Сч. №"));
    cell(QStringLiteral("G15:H15"), QString());
    cell(QStringLiteral("G16:H16"), QString());
    cell(QStringLiteral("A17:B17"), QStringLiteral("ИНН"));
    cell(QStringLiteral("C17:E17"), QStringLiteral("КПП"));
    // From here the left and right sides no longer share their row limits: the account pair covers
    // rows 17 and 18, while the payee's block starts at row 18 and runs to 20 beside the small
    // cells.
    cell(QStringLiteral("F17:F18"), QStringLiteral("Сч. №"));
    cell(QStringLiteral("G17:H18"), QString());
    cell(QStringLiteral("A18:E20"), QStringLiteral("\n\n\nПолучатель"));
    cell(QStringLiteral("F19:F19"), QStringLiteral("Вид оп."));
    cell(QStringLiteral("G19:G19"), QStringLiteral("Срок плат."));
    cell(QStringLiteral("H19:H19"), QString());
    cell(QStringLiteral("F20:F20"), QStringLiteral("Наз. пл."));
    cell(QStringLiteral("G20:G20"), QStringLiteral("Очер. плат."));
    cell(QStringLiteral("H20:H20"), QString());
    cell(QStringLiteral("F21:F21"), QStringLiteral("Код"));
    cell(QStringLiteral("G21:G21"), QStringLiteral("Рез. поле"));
    cell(QStringLiteral("H21:H21"), QString());
    for (int row : {11, 12, 13, 14, 15, 16, 18, 19, 20})
        f.Height(row, 15);
    // Seven single boxes, B22 to H22; 'B' + c is an int and goes back to char for Addr.
    for (int c = 0; c < 7; ++c)
        f.Box(Addr(char('B' + c), 22));

    f.Text(QStringLiteral("A24"), QStringLiteral("Назначение платежа"), 9);
    f.Block(QStringLiteral("A25:H27"));
    f.Box(QStringLiteral("A24:H27"));

    f.Text(QStringLiteral("C29"), QStringLiteral("Подписи"), 9);
    f.Align(QStringLiteral("C29"), xlCenterShort);
    f.Text(QStringLiteral("G29"), QStringLiteral("Отметки банка"), 9);
    f.Align(QStringLiteral("G29"), xlCenterShort);
    f.Under(QStringLiteral("B31:D31"));
    f.Text(QStringLiteral("A31"), QStringLiteral("М. П."), 9);
    f.Under(QStringLiteral("B33:D33"));
    return f.ok;
}

// ---- power of attorney ----

bool WriteDoveren(XlWorkbook wb)
{
    // Fixed rows down to the title in row 7, then a running row as in the cash orders, so the
    // goods table stands wherever the captions above it end.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Доверенность")));
    // Column A holds "Номер по" on one line, so that its heading takes two.
    f.Widths({10, 34, 14, 24});
    FormStamp(f, QStringLiteral("D1"), QStringLiteral("Типовая межотраслевая форма № М-2"));
    FormStamp(f, QStringLiteral("D2"), QStringLiteral("Утверждена постановлением Госкомстата России от 30.10.97 № 71а"));
    f.Text(QStringLiteral("D3"), QStringLiteral("Код"), 8, true);
    f.Align(QStringLiteral("D3"), xlCenterShort);
    f.Box(QStringLiteral("D3:D5"));
    f.Text(QStringLiteral("C4"), QStringLiteral("Форма по ОКУД 0315001"), 8);
    f.Align(QStringLiteral("C4"), xlRightShort);
    f.Text(QStringLiteral("C5"), QStringLiteral("по ОКПО"), 8);
    f.Align(QStringLiteral("C5"), xlRightShort);
    f.Text(QStringLiteral("A5"), QStringLiteral("Организация"), 9);
    f.Under(QStringLiteral("B5"));

    f.Text(QStringLiteral("A7"), QStringLiteral("ДОВЕРЕННОСТЬ № ______"), 14, true);
    f.Block(QStringLiteral("A7:D7"), false);
    f.Align(QStringLiteral("A7"), xlCenterShort);
    f.Height(7, 22);

    int r = 9;
    // As in the cash orders, but the line runs over C and D only: the captions in the 10-wide
    // column A are long and need the empty B beside them.
    const auto line = [&](const QString& caption, const QString& hint = QString()) {
        f.Text(Addr('A', r), caption, 10);
        f.Under(Addr('C', r) + QLatin1Char(':') + Addr('D', r));
        if (!hint.isEmpty()) {
            f.Hint(Addr('C', r + 1), hint);
            f.Block(Addr('C', r + 1) + QLatin1Char(':') + Addr('D', r + 1), false);
            ++r;
        }
        ++r;
    };
    line(QStringLiteral("Дата выдачи:"), QStringLiteral("(число, месяц, год)"));
    line(QStringLiteral("Доверенность действительна по:"));
    line(QStringLiteral("Наименование потребителя и его адрес:"));
    line(QStringLiteral("Наименование плательщика и его адрес:"));
    line(QStringLiteral("Счет №"), QStringLiteral("(наименование банка)"));
    // A blank row between two groups. Counting from 9, the lines so far took rows 9 to 15, so the
    // next caption falls in row 17.
    ++r;
    line(QStringLiteral("Доверенность выдана"), QStringLiteral("(должность, фамилия, имя, отчество)"));
    line(QStringLiteral("Паспорт: серия ______ № __________"));
    line(QStringLiteral("Кем выдан"));
    line(QStringLiteral("Дата выдачи"));
    line(QStringLiteral("На получение от"), QStringLiteral("(наименование поставщика)"));
    line(QStringLiteral("материальных ценностей по"), QStringLiteral("(наименование, номер и дата документа)"));
    ++r;
    f.Text(Addr('A', r), QStringLiteral("Перечень товарно-материальных ценностей, подлежащих получению"), 10, true);
    ++r;
    f.Heading(r, 'A', {QStringLiteral("Номер по порядку"), QStringLiteral("Материальные ценности"),
                       QStringLiteral("Единица измерения"), QStringLiteral("Количество (прописью)")},
              30);
    // Eight empty rows for the goods, each framed across A to D. r still stands on the heading,
    // which is row 28 with the lines above, so they are rows 29 to 36.
    for (int k = 1; k <= 8; ++k) {
        f.Box(Addr('A', r + k) + QLatin1Char(':') + Addr('D', r + k));
        f.Height(r + k, 16);
    }
    // Past the heading, the eight rows and one blank row: 28 + 10 = 38. A change in the number of
    // goods rows has to be matched here.
    r += 10;
    line(QStringLiteral("Подпись лица, получившего доверенность"));
    f.Text(Addr('D', r), QStringLiteral("удостоверяем."), 10);
    r += 2;
    line(QStringLiteral("Руководитель предприятия"));
    line(QStringLiteral("М. П.          Главный бухгалтер"));
    return f.ok;
}

// ---- invoice for payment ----

bool WriteSchet(XlWorkbook wb)
{
    // Column A is a 2-wide margin, and everything is written in B to G.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Счет")));
    f.Widths({2, 6, 44, 7, 9, 13, 15});
    // Rows 2 to 8 the payee, 10 to 16 the payer; their values follow the captions.
    const QStringList firm = {QStringLiteral("Поставщик: "), QStringLiteral("Адрес: "),
                              QStringLiteral("Расчетный счет: "), QStringLiteral("Корреспондентский счет: "),
                              QStringLiteral("Банк: "), QStringLiteral("ИНН: "), QStringLiteral("БИК: ")};
    const QStringList client = {QStringLiteral("Плательщик: "), QStringLiteral("Адрес: "),
                                QStringLiteral("Расчетный счет: "), QStringLiteral("Корреспондентский счет: "),
                                QStringLiteral("Банк: "), QStringLiteral("ИНН: "), QStringLiteral("БИК: ")};
    // Both lists must keep seven entries, as one index walks them: k = 0 fills rows 2 and 10, k =
    // 6 fills rows 8 and 16. Row 9 stays free between the two groups, and only the names at k = 0
    // are bold.
    for (int k = 0; k < 7; ++k) {
        // The captions end in a space, so that a value appended to the cell does not touch the
        // colon.
        f.Text(Addr('B', 2 + k), firm[k], 10, k == 0);
        f.Block(Addr('B', 2 + k) + QStringLiteral(":G") + QString::number(2 + k));
        f.Text(Addr('B', 10 + k), client[k], 10, k == 0);
        f.Block(Addr('B', 10 + k) + QStringLiteral(":G") + QString::number(10 + k));
    }
    f.Under(QStringLiteral("B8:G8"));
    f.Text(QStringLiteral("B18"), QStringLiteral("СЧЕТ № "), 14, true);
    f.Block(QStringLiteral("B18:G18"), false);
    f.Align(QStringLiteral("B18"), xlCenterShort);
    f.Height(18, 24);
    // Six titles from B on fill B20:G20, which matches the six columns after the margin.
    f.Heading(20, 'B', {QStringLiteral("№"), QStringLiteral("Наименование товара"), QStringLiteral("Ед."),
                        QStringLiteral("Кол-во"), QStringLiteral("Цена, руб."), QStringLiteral("Сумма, руб.")},
              26);
    // Row 21: where the lines go in; a thin spacer on paper when there are none.
    f.Height(21, 4);
    f.Text(QStringLiteral("F22"), QStringLiteral("Итого:"), 10, true);
    f.Align(QStringLiteral("F22"), xlRightShort);
    // Passed as the text "0" and not as a number, unlike the totals of WriteSchetFactura, which
    // are set as 0.0.
    f.Text(QStringLiteral("G22"), QStringLiteral("0"), 10, true);
    f.Align(QStringLiteral("G22"), xlRightShort);
    f.Box(QStringLiteral("G22"));
    // Wrapping and 28 points of height leave room for two lines of words.
    f.Text(QStringLiteral("B24"), QStringLiteral("Всего к оплате:"), 10, true);
    f.Block(QStringLiteral("B24:G24"));
    f.Height(24, 28);
    f.Text(QStringLiteral("B27"), QStringLiteral("Руководитель ____________________ (                    )"), 10);
    f.Text(QStringLiteral("B29"), QStringLiteral("Главный бухгалтер ________________ (                    )"), 10);
    f.Text(QStringLiteral("F28"), QStringLiteral("М. П."), 10);
    return f.ok;
}

// ---- VAT invoice ----

// The form in force as near as the program's cells allow: the lines it fills keep their
// rows (B2 to B10), so the form's lines 1а, 5 and 5а and 8 share a cell with a neighbour
// (B3, B8 and B11); the form's columns 1, 1б and 2 have no place between the name and the
// unit and stay out. The line numbers of the form stand at the right.
bool WriteSchetFactura(XlWorkbook wb)
{
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Счет-фактура")));
    // The sixteen widths below add up to 186, against 96 in WriteSchet, so this sheet is turned to
    // landscape.
    f.ok &= Ok(f.ws.PageSetup().SetOrientation(xlLandscape));
    f.Widths({2, 30, 11, 8, 11, 12, 7, 8, 11, 12, 11, 11, 13, 13, 13, 13});
    FormStamp(f, QStringLiteral("P1"),
              QStringLiteral("Приложение № 1 к постановлению Правительства Российской Федерации "
                             "от 26 декабря 2011 г. № 1137 (в редакции постановления Правительства "
                             "Российской Федерации от 2 апреля 2021 г. № 534)"));
    f.Text(QStringLiteral("B2"), QStringLiteral("СЧЕТ-ФАКТУРА № "), 13, true);
    f.Height(2, 20);
    // The dash printed in those fields of the form that this template leaves without a value.
    const QString none = QStringLiteral("—");
    // (row, caption, the form's line numbers, lines in the cell)
    const struct {
        // lines must equal the number of text lines in caption and numbers, since it alone decides
        // the row height.
        int row;
        QString caption, numbers;
        int lines;
    } header[] = {
        {3, QStringLiteral("ИСПРАВЛЕНИЕ № ") + none + QStringLiteral(" от ") + none
                + QStringLiteral("\nПродавец: "),
         QStringLiteral("(1а)\n(2)"), 2},
        {4, QStringLiteral("Адрес: "), QStringLiteral("(2а)"), 1},
        {5, QStringLiteral("ИНН/КПП продавца: "), QStringLiteral("(2б)"), 1},
        {6, QStringLiteral("Грузоотправитель и его адрес: "), QStringLiteral("(3)"), 1},
        {7, QStringLiteral("Грузополучатель и его адрес: "), QStringLiteral("(4)"), 1},
        {8, QStringLiteral("К платежно-расчетному документу № ") + none + QStringLiteral(" от ") + none
                + QStringLiteral("\nДокумент об отгрузке № п/п ________ № ____________ от ____________")
                + QStringLiteral("\nПокупатель: "),
         QStringLiteral("(5)\n(5а)\n(6)"), 3},
        {9, QStringLiteral("Адрес: "), QStringLiteral("(6а)"), 1},
        {10, QStringLiteral("ИНН/КПП покупателя: "), QStringLiteral("(6б)"), 1},
        {11, QStringLiteral("Валюта: наименование, код  Российский рубль, 643\n"
                            "Идентификатор государственного контракта, договора (соглашения) "
                            "(при наличии): ") + none,
         QStringLiteral("(7)\n(8)"), 2},
    };
    f.Text(QStringLiteral("P2"), QStringLiteral("(1)"), 10);
    f.Align(QStringLiteral("P2"), xlRightShort);
    // The caption is merged over B to O and the line numbers stand in P. The line feeds in both
    // are paired, so each number is opposite its own line: in row 8, (5), (5а) and (6) go with the
    // payment, shipment and buyer lines.
    for (const auto& h : header) {
        const QString row = QString::number(h.row);
        f.Text(Addr('B', h.row), h.caption, 10);
        f.Block(Addr('B', h.row) + QStringLiteral(":O") + row);
        f.Text(Addr('P', h.row), h.numbers, 10);
        f.Align(Addr('P', h.row), xlRightShort);
        f.ok &= Ok(f.R(Addr('P', h.row)).SetWrapText(true));
        // 13 points a line: row 8 with its three lines gets 39. Rows with one line keep the height
        // the sheet gives them.
        if (h.lines > 1)
            f.Height(h.row, 13.0 * h.lines);
    }
    // Fifteen titles fill B12:P12, and the row of column numbers below must keep the same count
    // and order: column F, for example, is titled as the cost without tax and numbered 5.
    f.Heading(12, 'B',
              {QStringLiteral("Наименование товара (описание выполненных работ, оказанных услуг), "
                              "имущественного права"),
               QStringLiteral("Единица измерения: условное обозначение (национальное)"),
               QStringLiteral("Количество (объем)"),
               QStringLiteral("Цена (тариф) за единицу измерения"),
               QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав без налога — всего"),
               QStringLiteral("В том числе сумма акциза"), QStringLiteral("Налоговая ставка"),
               QStringLiteral("Сумма налога, предъявляемая покупателю"),
               QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав с налогом — всего"),
               QStringLiteral("Страна происхождения товара: цифровой код"),
               QStringLiteral("Страна происхождения товара: краткое наименование"),
               QStringLiteral("Регистрационный номер декларации на товары или регистрационный номер "
                              "партии товара, подлежащего прослеживаемости"),
               QStringLiteral("Количественная единица измерения товара, используемая в целях "
                              "осуществления прослеживаемости: код"),
               QStringLiteral("Количественная единица измерения товара, используемая в целях "
                              "осуществления прослеживаемости: условное обозначение"),
               QStringLiteral("Количество товара, подлежащего прослеживаемости, в количественной "
                              "единице измерения товара, используемой в целях осуществления "
                              "прослеживаемости")},
              96);
    // Has to follow Heading, which gives each title 9 points; set before it, this size would be
    // overwritten.
    f.ok &= Ok(f.R(QStringLiteral("B12:P12")).Font().SetSize(7));
    f.Heading(13, 'B',
              {QStringLiteral("1а"), QStringLiteral("2а"), QStringLiteral("3"), QStringLiteral("4"),
               QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
               QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("10а"), QStringLiteral("11"),
               QStringLiteral("12"), QStringLiteral("12а"), QStringLiteral("13")},
              13);
    f.ok &= Ok(f.R(QStringLiteral("B13:P13")).Font().SetSize(8));
    // The thin row between heading and totals, the counterpart of row 21 in WriteSchet.
    f.Height(14, 4);
    f.Text(QStringLiteral("B15"), QStringLiteral("Всего к оплате (9)"), 10, true);
    f.Block(QStringLiteral("B15:E15"), false);
    // Cost without tax, tax, and cost with tax, under the columns numbered 5, 8 and 9. They are
    // set as numbers and not through Text, so that the number format given next applies to them.
    for (const char* a : {"F15", "I15", "J15"}) {
        f.ok &= Ok(f.R(QString::fromLatin1(a)).SetValue(0.0));
        f.ok &= Ok(f.R(QString::fromLatin1(a)).Font().SetBold(true));
    }
    f.ok &= Ok(f.R(QStringLiteral("F15:J15")).SetNumberFormat(QStringLiteral("#,##0.00")));
    // Excise and tax rate have no total, so G and H are joined and crossed; the number format over
    // F15:J15 does not affect a text.
    f.Text(QStringLiteral("G15"), QStringLiteral("X"), 10, true);
    f.Block(QStringLiteral("G15:H15"), false);
    f.Align(QStringLiteral("G15:H15"), xlCenterShort);
    f.Box(QStringLiteral("B15:J15"));
    f.Text(QStringLiteral("B17"), QStringLiteral("Всего к оплате:"), 10, true);
    f.Block(QStringLiteral("B17:P17"));
    f.Height(17, 28);

    // The signatures: a caption over columns `c0`..`c1`, then a line for the signature and
    // one for the name, each two columns wide, with the form's small captions under them.
    const auto signature = [&](int row, char c0, char c1, const QString& who) {
        const auto area = [](char from, char to, int r) {
            return Addr(from, r) + QLatin1Char(':') + Addr(to, r);
        };
        f.Text(Addr(c0, row), who, 9);
        f.Block(area(c0, c1, row));
        // c starts right after the caption and moves two columns for each line. For the caption
        // over H to J the signature takes K:L and the name M:N; for a caption in B they take C:D
        // and E:F.
        char c = char(c1 + 1);
        for (const QString& hint : {QStringLiteral("(подпись)"), QStringLiteral("(ф.и.о.)")}) {
            f.Block(area(c, char(c + 1), row), false);
            f.Under(area(c, char(c + 1), row));
            f.Hint(Addr(c, row + 1), hint);
            f.Block(area(c, char(c + 1), row + 1), false);
            c = char(c + 2);
        }
        f.Height(row, 26);
    };
    signature(20, 'B', 'B', QStringLiteral("Руководитель организации или иное уполномоченное лицо"));
    signature(20, 'H', 'J', QStringLiteral("Главный бухгалтер или иное уполномоченное лицо"));
    signature(23, 'B', 'B',
              QStringLiteral("Индивидуальный предприниматель или иное уполномоченное лицо"));
    // This line stands where row 20 has its second signature and spans H to N, the same columns as
    // the chief accountant's caption and lines above.
    f.Block(QStringLiteral("H23:N23"), false);
    f.Under(QStringLiteral("H23:N23"));
    f.Hint(QStringLiteral("H24"), QStringLiteral("(реквизиты свидетельства о государственной "
                                                 "регистрации индивидуального предпринимателя)"));
    f.Block(QStringLiteral("H24:N24"), false);
    return f.ok;
}

// ---- goods waybill ----

bool WriteNaklad(XlWorkbook wb)
{
    // The column widths are those of WriteSchet, but the table starts higher, at row 9, because
    // each party takes a single row.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Накладная")));
    f.Widths({2, 6, 44, 7, 9, 13, 15});
    // The first two parties sit in merged, wrapping blocks and end in a space for a value; rows 4
    // and 5 are printed with underscores to be written on.
    f.Text(QStringLiteral("B2"), QStringLiteral("Поставщик: "), 10, true);
    f.Block(QStringLiteral("B2:G2"));
    f.Text(QStringLiteral("B3"), QStringLiteral("Получатель: "), 10, true);
    f.Block(QStringLiteral("B3:G3"));
    f.Text(QStringLiteral("B4"), QStringLiteral("Плательщик: ______________________________________________"), 10);
    f.Text(QStringLiteral("B5"), QStringLiteral("Основание: _______________________________________________"), 10);
    f.Text(QStringLiteral("B7"), QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ № "), 14, true);
    f.Block(QStringLiteral("B7:G7"), false);
    f.Align(QStringLiteral("B7"), xlCenterShort);
    f.Height(7, 24);
    // Rows 9 to 11 repeat the pattern of the invoice for payment: heading, a 4-point row for the
    // lines, then the total in F and G.
    f.Heading(9, 'B', {QStringLiteral("№"), QStringLiteral("Наименование товара"), QStringLiteral("Ед. изм."),
                       QStringLiteral("Кол-во"), QStringLiteral("Цена, руб. коп."),
                       QStringLiteral("Сумма, руб. коп.")},
              26);
    f.Height(10, 4);
    f.Text(QStringLiteral("F11"), QStringLiteral("Итого:"), 10, true);
    f.Align(QStringLiteral("F11"), xlRightShort);
    f.Text(QStringLiteral("G11"), QStringLiteral("0"), 10, true);
    f.Align(QStringLiteral("G11"), xlRightShort);
    f.Box(QStringLiteral("G11"));
    // The first word keeps B13 to itself and the merged block starts at C13, so the amount in
    // words belongs to C13 and not to B13.
    f.Text(QStringLiteral("B13"), QStringLiteral("Всего"), 10, true);
    f.Text(QStringLiteral("C13"), QStringLiteral("отпущено на сумму:"), 10, true);
    f.Block(QStringLiteral("C13:G13"));
    f.Height(13, 28);
    // Two columns of signatures on the same rows, the giving side from B and the receiving side
    // from E.
    f.Text(QStringLiteral("B16"), QStringLiteral("Отпуск разрешил ______________ (                    )"), 10);
    f.Text(QStringLiteral("E16"), QStringLiteral("Груз принял ______________ (                    )"), 10);
    f.Text(QStringLiteral("B18"), QStringLiteral("Отпустил ______________ (                    )"), 10);
    f.Text(QStringLiteral("E18"), QStringLiteral("Груз получил ______________ (                    )"), 10);
    f.Text(QStringLiteral("B20"), QStringLiteral("М. П."), 10);
    f.Text(QStringLiteral("E20"), QStringLiteral("М. П."), 10);
    return f.ok;
}

// ---- warranty card ----

bool WriteGarant(XlWorkbook wb)
{
    // No margin column here: the table takes A to D, and the widths add up to 90.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Гарантийный талон")));
    f.Widths({6, 46, 20, 18});
    // Row 1 under the firm's logo.
    f.Height(1, 62);
    f.Text(QStringLiteral("A2"), QStringLiteral("ГАРАНТИЙНЫЙ ТАЛОН от "), 14, true);
    f.Height(2, 22);
    // Not merged: the sentence runs on over the cells to its right, so B3 to D3 have to stay
    // empty.
    f.Text(QStringLiteral("A3"), QStringLiteral("Изделия проверены в присутствии покупателя, комплектность и внешний вид проверены."), 9);
    f.Heading(4, 'A', {QStringLiteral("№"), QStringLiteral("Наименование изделия"),
                       QStringLiteral("Серийный номер"), QStringLiteral("Срок гарантии")},
              20);
    // The thin row for the lines, right under the heading; this table has no totals row.
    f.Height(5, 4);
    f.Text(QStringLiteral("A7"), QStringLiteral("         Подпись продавца ______________      М. П."), 10);
    f.Text(QStringLiteral("A9"), QStringLiteral("Условия гарантии"), 11, true);
    // All the conditions are one text in one cell, divided by line feeds, which take effect
    // through the wrapping that Block sets below.
    f.Text(QStringLiteral("A10"),
           QStringLiteral("1. Гарантия действует в течение срока, указанного в талоне, со дня продажи "
                          "при наличии этого талона.\n"
                          "2. Гарантия не распространяется на изделия с механическими повреждениями, "
                          "следами вскрытия или ремонта посторонними лицами, повреждениями от "
                          "попадания жидкостей, насекомых и посторонних предметов, а также от "
                          "неправильного подключения и нарушения условий эксплуатации.\n"
                          "3. Ремонт по гарантии выполняется в сервисном центре продавца. Изделие "
                          "принимается в ремонт в полной комплектности.\n"
                          "4. Серийные номера изделий должны совпадать с указанными в талоне."),
           9);
    f.Block(QStringLiteral("A10:D10"));
    // A fixed height for the merged block: if the conditions grow, it has to be raised with them.
    f.Height(10, 100);
    f.Text(QStringLiteral("A12"), QStringLiteral("С условиями гарантии ознакомлен, изделия получил: ______________ (подпись покупателя)"), 10);
    return f.ok;
}

// ---- sale contract ----

bool WriteDogovor(XlWorkbook wb)
{
    // The paragraphs span A to F, while the goods table uses B to F and leaves A as its margin.
    Form f{wb.Worksheets(1)};
    f.ok &= Ok(f.ws.SetName(QStringLiteral("Договор")));
    f.Widths({2, 6, 42, 16, 20, 16});
    f.Text(QStringLiteral("A1"), QStringLiteral("ДОГОВОР КУПЛИ-ПРОДАЖИ № ______"), 14, true);
    f.Block(QStringLiteral("A1:F1"), false);
    f.Align(QStringLiteral("A1"), xlCenterShort);
    f.Height(1, 22);
    f.Text(QStringLiteral("B3"), QStringLiteral("г. ______________"), 10);
    // The empty text serves to set the font size and weight of the cell; the block is
    // right-aligned for what goes in later.
    f.Text(QStringLiteral("D3"), QString(), 10);
    f.Block(QStringLiteral("D3:F3"), false);
    f.Align(QStringLiteral("D3"), xlRightShort);
    // Left empty here: merged, wrapping and 68 points high for a text of several lines. No font is
    // set for it.
    f.Block(QStringLiteral("A5:F5"));
    f.Height(5, 68);
    f.Text(QStringLiteral("A7"),
           QStringLiteral("1. ПРЕДМЕТ ДОГОВОРА. Продавец передает в собственность Покупателя, а "
                          "Покупатель принимает и оплачивает следующий товар:"),
           10);
    f.Block(QStringLiteral("A7:F7"));
    f.Height(7, 28);
    f.Heading(8, 'B', {QStringLiteral("№"), QStringLiteral("Наименование товара"),
                       QStringLiteral("Серийный номер"), QStringLiteral("Гарантия, мес."),
                       QStringLiteral("Цена, руб.")},
              26);
    f.Height(9, 4);
    f.Text(QStringLiteral("E10"), QStringLiteral("Итого, руб.:"), 10, true);
    f.Align(QStringLiteral("E10"), xlRightShort);
    f.Text(QStringLiteral("F10"), QStringLiteral("0"), 10, true);
    f.Align(QStringLiteral("F10"), xlRightShort);
    f.Box(QStringLiteral("F10"));
    // Five clauses fit exactly: from row 12 in steps of two they take rows 12 to 20. The headings
    // of the parties are fixed at row 21, so a sixth clause would land in row 22, on the blocks
    // merged there.
    const QStringList clauses = {
        QStringLiteral("2. ЦЕНА И ПОРЯДОК РАСЧЕТОВ. Цена товара указана в разделе 1 и включает НДС. "
                       "Покупатель оплачивает товар в день подписания настоящего договора наличными "
                       "деньгами или перечислением на расчетный счет Продавца."),
        QStringLiteral("3. ПЕРЕДАЧА ТОВАРА. Товар передается Покупателю после оплаты по накладной. "
                       "Право собственности переходит к Покупателю с момента передачи товара."),
        QStringLiteral("4. КАЧЕСТВО И ГАРАНТИИ. Продавец гарантирует качество товара в течение срока, "
                       "указанного в разделе 1 и в гарантийном талоне."),
        QStringLiteral("5. ОТВЕТСТВЕННОСТЬ СТОРОН. За неисполнение или ненадлежащее исполнение "
                       "обязательств по договору стороны отвечают в соответствии с законодательством "
                       "Российской Федерации. Споры разрешаются путем переговоров, а при недостижении "
                       "согласия — в суде."),
        QStringLiteral("6. ПРОЧИЕ УСЛОВИЯ. Договор вступает в силу с момента подписания и действует до "
                       "полного исполнения сторонами своих обязательств. Договор составлен в двух "
                       "экземплярах, имеющих равную юридическую силу, по одному для каждой из сторон."),
    };
    int r = 12;
    for (const QString& c : clauses) {
        f.Text(Addr('A', r), c, 10);
        f.Block(Addr('A', r) + QStringLiteral(":F") + QString::number(r));
        // Every clause gets the same 40 points whatever its length, so a much longer text needs
        // this raised.
        f.Height(r, 40);
        r += 2;
    }
    f.Text(QStringLiteral("C21"), QStringLiteral("ПРОДАВЕЦ"), 10, true);
    f.Text(QStringLiteral("E21"), QStringLiteral("ПОКУПАТЕЛЬ"), 10, true);
    // The blocks of the two parties, C:D and E:F, are left empty; with wrapping and 118 points of
    // height each has room for several lines.
    f.Block(QStringLiteral("C22:D22"));
    f.Block(QStringLiteral("E22:F22"));
    f.Height(22, 118);
    f.Text(QStringLiteral("C24"), QStringLiteral("____________ /______________/"), 10);
    f.Text(QStringLiteral("E24"), QStringLiteral("____________ /______________/"), 10);
    f.Text(QStringLiteral("C25"), QStringLiteral("М. П."), 10);
    return f.ok;
}

} // namespace

// Pairs each file path with the function that writes its sheet. No template is written here: the
// caller runs a function on a workbook and should look at its result, since false means that some
// office call failed.
std::vector<std::pair<QString, std::function<bool(XlWorkbook)>>> DocumentTemplates()
{
    // A new document needs its writer above and an entry here; the paths are relative and share
    // the folder print.
    return {{QStringLiteral("print/prixodorder.xls"), WritePrixodOrder},
            {QStringLiteral("print/rasxodorder.xls"), WriteRasxodOrder},
            {QStringLiteral("print/platpor.xls"), WritePlatPor},
            {QStringLiteral("print/doveren.xls"), WriteDoveren},
            {QStringLiteral("print/schet.xls"), WriteSchet},
            {QStringLiteral("print/schet_factura.xls"), WriteSchetFactura},
            {QStringLiteral("print/naklad.xls"), WriteNaklad},
            {QStringLiteral("print/garant.xls"), WriteGarant},
            {QStringLiteral("print/dogovor.xls"), WriteDogovor}};
}

} // namespace vendaro::templates
