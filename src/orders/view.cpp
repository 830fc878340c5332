#include "orders/orders.h"

#include "orders/internal.h"

#include "catalogue/price.h"
#include "catalogue/sklad.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/picturebox.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/frm_cal.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QLocale>

namespace vendaro {

namespace {

using namespace zakaz;

// The sum of one line, when its price cell holds anything to read.
std::optional<double> LineSum(const QString& priceCell, int16_t quantity)
{
    if (priceCell.isEmpty())
        return std::nullopt;
    return MoneyValue(priceCell) * quantity;
}

void AddToTotal(int32_t& total, const std::optional<double>& sum)
{
    if (!sum)
        return;
    // A total that would leave 32 bits keeps what it had.
    if (const auto t = RoundInt32(total + *sum))
        total = *t;
}

// The goods rows of both grids, as the order view reads them.
std::vector<OrderSource> SourceRows(const Main& m)
{
    std::vector<OrderSource> rows;
    auto take = [&rows](const FlexGrid* g, int first, int last, int markCol, int kolCol,
                        int nameCol, int priceCol, int priceNpCol, bool warehouse) {
        if (!g)
            return;
        for (int r = first; r <= last && r < g->Rows(); ++r) {
            QString mark = g->TextMatrix(r, markCol);
            if (mark != kMark)
                continue;
            rows.push_back({std::move(mark), g->TextMatrix(r, kolCol), g->TextMatrix(r, nameCol),
                            g->TextMatrix(r, priceCol), g->TextMatrix(r, priceNpCol), warehouse});
        }
    };
    take(m.Flex1, 1, PriceData().PriceRows, price::ColZakaz, price::ColKol, price::ColName,
         price::ColPrice, price::ColPriceNp, false);
    take(m.FlexSklad, sklad::kFirstDataRow, SkladData().SkladLastRow, sklad::ColZakaz,
         sklad::ColKol, sklad::ColName, sklad::ColPrice, sklad::ColPriceNp, true);
    return rows;
}


} // namespace

void FormatOrderLine(FlexGrid& g, int row, int32_t nameBack)
{
    g.setCellBackColor(row, ColPos, kGrey);
    g.setCellAlignment(row, ColPos, flex::CenterCenter);
    g.setCellBackColor(row, ColName, nameBack);
    g.setCellAlignment(row, ColName, flex::LeftCenter);
    for (int c = ColKol; c < ColCount; ++c) {
        g.setCellBackColor(row, c, kWhite);
        g.setCellAlignment(row, c, flex::CenterCenter);
    }
}

void FormatOrderTotals(FlexGrid& g, int row)
{
    for (int c = 0; c < ColCount; ++c) {
        g.setCellFontSize(row, c, 9);
        g.setCellFontBold(row, c, true);
        g.setCellBackColor(row, c, kGrey);
        g.setCellAlignment(row, c, c == ColName ? flex::RightCenter : flex::CenterCenter);
    }
}

int16_t OrderQuantity(const QString& text)
{
    const auto q = RoundInt16(LeadingNumber(text));
    return q && *q >= 1 ? *q : int16_t(1);
}

OrderLines BuildOrderLines(const std::vector<OrderSource>& rows)
{
    OrderLines out;
    for (const OrderSource& r : rows) {
        if (r.mark != kMark)
            continue;
        OrderLine line;
        line.name = r.name;
        line.quantity = OrderQuantity(r.quantity);
        line.sum = LineSum(r.price, line.quantity);
        line.sumNp = LineSum(r.priceNp, line.quantity);
        line.warehouse = r.warehouse;
        AddToTotal(out.total, line.sum);
        AddToTotal(out.totalNp, line.sumNp);
        out.lines.push_back(std::move(line));
    }
    return out;
}

QString ZakazDateText(const QString& shortDate)
{
    if (shortDate.isEmpty())
        return QString();
    const QDate d = ParseShortDate(shortDate);
    if (!d.isValid())
        return shortDate;
    // The genitive month of the Russian locale, whatever the machine's locale is.
    return ProgramLocale().toString(d, QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" г.");
}

void DrawZakazHeader(int dateTop)
{
    Main* m = App().main;
    if (!m || !m->PicZakaz)
        return;
    PictureBox& pic = *m->PicZakaz;
    pic.Cls();
    // A logo that cannot be read leaves the one shown before.
    pic.LoadPicture(AppPath() + paths::kLogo);
    pic.setCurrentX(Px(5700));
    pic.setCurrentY(Px(dateTop));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(11);
    f.setBold(true);
    pic.setDrawFont(f);
    pic.setForeColor(RGB(0, 0, 0));
    const QString date = ZakazDateText(ZakazDate());
    if (!date.isEmpty())
        pic.Print(date);
    const int w = pic.scaleWidth(), h = pic.scaleHeight();
    pic.Line(0, 0, 0, h, RGB(0, 0, 0));
    pic.Line(0, 0, w, 0, RGB(0, 0, 0));
    pic.Line(w - 1, 0, w - 1, h, RGB(0, 0, 0));
}

void InitZakazGrid(const QString& title)
{
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return;
    FlexGrid& g = *m->FlexZakaz;
    g.setRows(2);
    g.setCols(ColCount);
    g.Clear();
    g.setFontName(QStringLiteral("Arial"));
    g.setFontSize(9);
    const int widths[ColCount] = {600, 6330, 450, 1200, 1200};
    for (int c = 0; c < ColCount; ++c)
        g.setColWidth(c, widths[c]);
    g.setRowHeight(0, 300);
    for (int c = 0; c < ColCount; ++c)
        g.setCellBackColor(0, c, kWhite);
    g.setTextMatrix(0, ColName, title);
    g.setCellAlignment(0, ColName, flex::LeftCenter);
    g.setCellFontBold(0, ColName, true);
    g.setCellFontSize(0, ColName, 12);
    const QString titles[ColCount] = {QStringLiteral("Поз"), QStringLiteral("Наименование"),
                                      QStringLiteral("Шт."), QStringLiteral("Цена"),
                                      QStringLiteral("Цена с НП")};
    for (int c = 0; c < ColCount; ++c) {
        g.setCellFontSize(1, c, 9);
        g.setCellFontBold(1, c, true);
        g.setCellAlignment(1, c, flex::CenterCenter);
        g.setCellBackColor(1, c, kGrey);
        g.setTextMatrix(1, c, titles[c]);
    }
}

void ViewZakaz()
{
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return;
    FlexGrid& g = *m->FlexZakaz;
    YieldOnce();
    g.setRedraw(false);
    YieldOnce();
    ZakazDate() = ShortDate(QDate::currentDate());
    DrawZakazHeader(kDateTopView);
    InitZakazGrid(kTitle + GetZakazNumber());

    const OrderLines order = BuildOrderLines(SourceRows(*m));
    const int n = int(order.lines.size());
    g.setRows(2 + n + 2);
    for (int i = 0; i < n; ++i) {
        const OrderLine& line = order.lines[size_t(i)];
        const int row = 2 + i;
        FormatOrderLine(g, row, line.warehouse ? kWarehouseName : kWhite);
        g.setRowTexts(row, {QString::number(i + 1), line.name, QString::number(line.quantity),
                            line.sum ? MoneyText(*line.sum) : QString(),
                            line.sumNp ? MoneyText(*line.sumNp) : QString()});
    }
    const int blank = 2 + n, totals = blank + 1;
    g.setCellBackColor(blank, ColPos, kGrey);
    for (int c = ColName; c < ColCount; ++c)
        g.setCellBackColor(blank, c, kWhite);
    FormatOrderTotals(g, totals);
    g.setRowTexts(totals, {QString(), kTotal, QString(), MoneyText(QString::number(order.total)),
                           MoneyText(QString::number(order.totalNp))});
    g.setRow(totals);
    g.setCol(ColSumNp);
    g.setRedraw(true);
    YieldOnce();
}

void EditZakazHeader()
{
    Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return;
    bool cancelled = false;
    const QString answer = InputBox(QStringLiteral("Введите номер заказа"),
                                    QStringLiteral("Редактирование"), QString(), &cancelled);
    if (!cancelled && LeadingNumber(answer) != 0)
        m->FlexZakaz->setTextMatrix(0, ColName, kTitle + answer);
    // A picker closed without a pick keeps the date the order had.
    if (const auto picked = GetCalendar())
        ZakazDate() = ShortDate(*picked);
    DrawZakazHeader(kDateTopEdit);
}

} // namespace vendaro
