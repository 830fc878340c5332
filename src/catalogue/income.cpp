#include "catalogue/income.h"

#include "catalogue/book.h"
#include "catalogue/price.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QFileInfo>
#include <QPushButton>

#include <cmath>

namespace vendaro {

namespace {

const QString kTitle = QStringLiteral("Внимание");

bool IsFileCategory(const VdbEngine& e, int32_t row)
{
    const QStringList& cells = e.rowCells(row);
    return cells.value(sklad::ColPrice).isEmpty() && !cells.value(sklad::ColName).isEmpty();
}

// A number of the file as a fixed-point value with four decimals.
double FileValue(const QString& text)
{
    return std::nearbyint(QuantityValue(text).value_or(0) * 10000) / 10000;
}

void WriteGoods(VdbEngine& e, int32_t row, const IncomeRow& r)
{
    e.setCell(sklad::ColName, row, r.name);
    e.setCell(sklad::ColPrice, row, r.price);
    e.setCell(sklad::ColPriceNp, row, r.priceNp);
    e.setCell(sklad::ColIncome, row, int32_t(r.quantity));
}

void UpdateGoods(VdbEngine& e, int32_t row, const IncomeRow& r, IncomeCounts& n)
{
    if (FileValue(e.cell(sklad::ColOpening, row)) == 0) {
        e.setCell(sklad::ColPrice, row, r.price);
        e.setCell(sklad::ColPriceNp, row, r.priceNp);
        n.fresh += r.quantity;
    } else {
        const double price = Int((FileValue(e.cell(sklad::ColPrice, row)) + r.price) / 2) + 1;
        const double priceNp = Int((FileValue(e.cell(sklad::ColPriceNp, row)) + r.priceNp) / 2) + 1;
        e.setCell(sklad::ColPrice, row, price);
        e.setCell(sklad::ColPriceNp, row, priceNp);
        n.added += r.quantity;
    }
    // The income goes onto what the day already holds (typed in the grid, an earlier income,
    // a day not yet posted), read as the day close reads it.
    const double held = QuantityValue(e.cell(sklad::ColIncome, row)).value_or(0.0);
    e.setCell(sklad::ColIncome, row, held + r.quantity);
}

// The marked rows of the price grid, each with the category above it.
std::vector<IncomeRow> MarkedRows(FlexGrid& g)
{
    std::vector<IncomeRow> rows;
    QString category;
    const int count = g.Rows();
    for (int i = 1; i < count; ++i) {
        if (g.cellBackColor(i, price::ColName) == price::kCategoryBack)
            category = g.TextMatrix(i, price::ColName);
        if (g.TextMatrix(i, price::ColZakaz) != zakaz::kMark)
            continue;
        rows.push_back({category, g.TextMatrix(i, price::ColName),
                        IncomeQuantity(g.TextMatrix(i, price::ColKol)),
                        IncomePrice(g.TextMatrix(i, price::ColPrice)),
                        IncomePrice(g.TextMatrix(i, price::ColPriceNp)), i});
    }
    return rows;
}

QString Tell(const QString& text)
{
    HideUpdate();
    YieldOnce();
    MsgBox(text, vbExclamation, kTitle);
    return text;
}

} // namespace

int16_t IncomeQuantity(const QString& text)
{
    // Past 16 bits the row counts as one piece, as in the order view.
    const int16_t q = RoundInt16(LeadingNumber(text)).value_or(1);
    return q == 0 ? int16_t(1) : q;
}

int32_t IncomePrice(const QString& moneyText)
{
    return RoundInt32(MoneyValue(moneyText)).value_or(0);
}

void BookIncomeRow(VdbEngine& e, int32_t& end, const IncomeRow& r, IncomeCounts& n)
{
    n.changed = true;
    const QString wanted = r.category.trimmed();
    // Before the first category row the file category is the empty text.
    bool inCategory = wanted.isEmpty();
    bool booked = false;
    const int32_t scanEnd = end;
    int32_t row = sklad::kFirstDataRow;
    while (row < scanEnd) {
        if (IsFileCategory(e, row))
            inCategory = e.rowCells(row).value(sklad::ColName).trimmed() == wanted;
        if (!inCategory) {
            ++row;
            continue;
        }
        // The category's block: its goods rows up to the next row without a price. Only
        // goods rows are compared, so a category named like the goods stays a category.
        do {
            ++row;
            if (row < end && !e.cell(sklad::ColPrice, row).isEmpty() &&
                e.cell(sklad::ColName, row) == r.name) {
                UpdateGoods(e, row, r, n);
                booked = true;
            }
        } while (row < end && !e.cell(sklad::ColPrice, row).isEmpty());
        if (!booked) {
            // New in this category: the last row of its block.
            e.AddRow(row - 1);
            WriteGoods(e, row, r);
            ++end;
            n.fresh += r.quantity;
            booked = true;
            ++row;
        }
    }
    if (booked)
        return;
    // A category the file does not have yet, with the goods under it.
    e.AddRow(end - 1);
    e.setCell(sklad::ColName, end, r.category);
    for (int c = sklad::ColPrice; c <= sklad::ColKol; ++c)
        e.setCell(c, end, QString());
    e.AddRow(end);
    WriteGoods(e, end + 1, r);
    end += 2;
    n.fresh += r.quantity;
}

QString IncomeSummary(const IncomeCounts& n)
{
    return QStringLiteral("Приход товара:\r\nНовых - %1    Добавлено - %2\r\nОбщее кол-во товара - %3")
        .arg(n.fresh)
        .arg(n.added)
        .arg(n.fresh + n.added);
}

QString AddSklad()
{
    Main* m = App().main;
    if (!m || !m->Flex1)
        return QString();
    FlexGrid& g = *m->Flex1;
    LongOperation operation;
    const std::vector<IncomeRow> marked = MarkedRows(g);

    // The file gets the warehouse edits typed since the last save first: the reload after
    // the income would lose them, and the posting would close the day without them.
    if (!marked.empty() && SkladData().SkladLastRow > 0 && !SaveSklad())
        return Tell(SaveFailedText() + QStringLiteral("\r\nПриход не записан."));

    VdbEngine e;
    const VdbStatus opened = e.OpenVDB(SkladPath());
    if (!marked.empty() && opened == VdbStatus::NotFound) {
        // A new file: its heading row and date row come first.
        e.AddRow(-1);
        e.AddRow(0);
    } else if (!marked.empty() && opened != VdbStatus::Ok)
        return Tell(QStringLiteral("Не удалось прочитать файл склада:\r\n%1\r\nПриход не записан.")
                        .arg(QFileInfo(SkladPath()).absoluteFilePath()));
    IncomeCounts counts;
    int32_t end = e.maxRow();
    {
        PassProgress progress(g.Rows());
        for (const IncomeRow& r : marked) {
            BookIncomeRow(e, end, r, counts);
            progress.step(r.gridRow);
        }
        if (g.Rows() > 1) {
            g.setRow(g.Rows() - 1);
            g.setCol(price::ColName);
        }
    }
    // One transaction: the whole income is in the file, or none of it.
    if (e.CloseVDB() != VdbStatus::Ok)
        return Tell(SaveFailedText() + QStringLiteral("\r\nПриход не записан."));

    if (!counts.changed) {
        HideUpdate();
        YieldOnce();
        MsgBox(QStringLiteral("Данные не изменились!"), vbQuestion, kTitle);
        return QString();
    }
    ReloadSklad();
    ResetZakaz();
    const QString posting = AddBook();
    HideUpdate();
    YieldOnce();
    MsgBox(IncomeSummary(counts), vbQuestion, kTitle);
    return posting;
}

void Main::Command10_Click()
{
    LockMain();
    ShowUpdate();
    YieldOnce();
    AddSklad();
    UnlockMain();
    YieldOnce();
}

void BuildIncome(Main& m)
{
    if (m.Command10)
        QObject::connect(m.Command10, &QPushButton::clicked, &m, &Main::Command10_Click);
}

} // namespace vendaro
