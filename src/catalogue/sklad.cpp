#include "catalogue/sklad.h"

#include "catalogue/price.h"
#include "catalogue/register.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "platform/yield.h"
#include "shell/cell_editor.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QUuid>

#include <algorithm>
#include <exception>

namespace vendaro {

using namespace sklad;

namespace {

struct ColumnLook {
    int width;  // twips
    int alignment;
    const char* title;  // row 1; the warehouse date in column 6
    int32_t titleBack;
};
constexpr ColumnLook kColumns[ColCount] = {
    {6000, flex::LeftCenter, "Наименование", kGreen},
    {975, flex::CenterCenter, "Цена", kGreen},
    {975, flex::CenterCenter, "Цена с НП", kGreen},
    {450, flex::CenterCenter, "Кол", kGreen},
    {1050, flex::CenterCenter, "Заказ", kBlue},
    {450, flex::CenterCenter, "Кол", kBlue},
    {1050, flex::CenterCenter, nullptr, kYellow},
    {975, flex::CenterCenter, "Цена", kYellow},
    {975, flex::CenterCenter, "Цена с НП", kYellow},
};

// Back and text colour of each column of a goods row and of a category row; 0 keeps the
// grid's own colour (black text).
constexpr int32_t kGoodsBack[ColCount] = {kWhite, kWhite, kWhite, kGreen, kWhite,
                                          kBlue,  kWhite, kWhite, kWhite};
constexpr int32_t kCategoryBackOf[ColCount] = {kCategoryBack, kWhite, kWhite, kGreen, kWhite,
                                               kBlue,         kWhite, kWhite, kWhite};
constexpr int32_t kCategoryFore[ColCount] = {kWhite, 0, 0, kWhite, 0, kWhite, 0, 0, 0};

FlexGrid* SkladGrid() { return App().main ? App().main->FlexSklad : nullptr; }

void SetUpHeader(FlexGrid& grid)
{
    grid.setFontName(QStringLiteral("Arial"));
    grid.setFontSize(9);
    for (int c = 0; c < ColCount; ++c) {
        grid.setColAlignment(c, kColumns[c].alignment);
        grid.setColWidth(c, kColumns[c].width);
    }
    const int32_t navy = QBColor(1);
    const int32_t white = QBColor(15);
    auto headLook = [&](int col) {
        grid.setCellBackColor(0, col, navy);
        grid.setCellForeColor(0, col, white);
        grid.setCellFontSize(0, col, 10);
        grid.setCellFontBold(0, col, true);
        grid.setCellAlignment(0, col, flex::CenterCenter);
    };
    for (int c = ColName; c <= ColKol; ++c) {
        SetSkladCell(grid, QStringLiteral("Товар на складе."), 0, c, 0, 0, 0);
        headLook(c);
    }
    for (int c = 0; c < ColCount; ++c)
        grid.setCellAlignment(1, c, flex::CenterCenter);
    SetSkladCell(grid, QStringLiteral("Приход"), 0, ColIncome, 0, 0, 0);
    SetSkladCell(grid, QStringLiteral("Расход"), 0, ColExpense, 0, 0, 0);
    SetSkladCell(grid, QStringLiteral("Расход"), 0, ColExpenseNp, 0, 0, 0);
    grid.setMergeCells(flex::MergeRestrictRows);
    grid.setMergeRow(0, true);
    grid.setRowHeight(0, 300);
    // Cell (0, 8) lies inside the merged "Расход" block and shows the look of (0, 7).
    headLook(ColIncome);
    headLook(ColExpense);
}

void SetUpTitles(FlexGrid& grid, const QString& date)
{
    for (int c = 0; c < ColCount; ++c) {
        const QString title = kColumns[c].title ? QString::fromUtf8(kColumns[c].title) : date;
        SetSkladCell(grid, title, 1, c, -1, kColumns[c].titleBack, 0);
    }
}

// Rows of one kind look alike: the first row of a kind gets its colours cell by cell and
// `like` remembers it; later rows of that kind share its looks in one call.
void ShowRow(FlexGrid& grid, int32_t row, const QUtf8StringView* texts, bool goods, int32_t& like)
{
    if (goods) {
        grid.setRowTexts(row, texts, ColCount);
    } else {
        grid.setRowTexts(row, texts, 1);  // the name only
    }
    if (like > 0 && like < row) {
        grid.setRowLooks(row, like);
        return;
    }
    like = row;
    const int32_t* back = goods ? kGoodsBack : kCategoryBackOf;
    for (int c = 0; c < ColCount; ++c) {
        grid.setCellBackColor(row, c, back[c]);
        if (!goods && kCategoryFore[c])
            grid.setCellForeColor(row, c, kCategoryFore[c]);
    }
}

// Cell texts gathered as UTF-8 in one block, row by row, so that a pass over the grid can
// write them all at its end: the file's write lock is then never held across the pass's
// turns of the message loop.
class Utf8Rows {
public:
    void startRow(int32_t row)
    {
        rows_.push_back(row);
        starts_.push_back(ends_.size());
    }
    void add(QStringView text)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            for (QChar c : text)
                bytes_.push_back(char(c.unicode()));
        } else {
            const QByteArray utf8 = text.toUtf8();
            bytes_.append(utf8.constData(), size_t(utf8.size()));
        }
        ends_.push_back(bytes_.size());
    }
    void add(QUtf8StringView text)
    {
        bytes_.append(text.data() ? text.data() : "", size_t(text.size()));
        ends_.push_back(bytes_.size());
    }
    size_t size() const { return rows_.size(); }
    int32_t row(size_t i) const { return rows_[i]; }
    // The i-th row's cells, valid while nothing is added.
    int cells(size_t i, QUtf8StringView* out, int max) const
    {
        const size_t first = starts_[i];
        const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : ends_.size();
        int n = 0;
        for (size_t k = first; k < end && n < max; ++k, ++n) {
            const size_t from = k ? ends_[k - 1] : 0;
            out[n] = QUtf8StringView(bytes_.data() + from, qsizetype(ends_[k] - from));
        }
        return n;
    }

private:
    std::string bytes_;
    std::vector<size_t> ends_;
    std::vector<size_t> starts_;
    std::vector<int32_t> rows_;
};

// The stock of a goods row of the file as the day stands.
double StockOf(const QUtf8StringView* cells)
{
    return DayMoves::of(cells[ColIncome], cells[ColExpense], cells[ColExpenseNp])
        .carry(QuantityValue(cells[ColOpening]).value_or(0.0));
}

// The grid back into the file; a day close also carries the day into the opening balance.
// Only the cells written change in the file: one prepared statement in one transaction.
bool WriteGrid(bool closeDay)
{
    FlexGrid* grid = SkladGrid();
    if (!grid)
        return false;
    // No mailbox command, timer or close runs inside the save.
    LongOperation operation;
    NewVdbEngine();
    const int32_t n = grid->Rows();
    grid->setCol(0);

    const QString date = grid->TextMatrix(1, ColIncome);
    Utf8Rows rows;
    std::vector<DayMoves> moves;
    {
        // The bar goes back to 0 once the file is written.
        PassProgress progress(n);
        // The cells go to the file as the grid keeps them, without a QString on the way.
        std::string scratch, income, expense;
        QByteArray stockText;
        for (int32_t r = kFirstDataRow; r < n; ++r) {
            const QUtf8StringView name = grid->TextUtf8(r, ColName, scratch);
            if (!name.isEmpty()) {
                rows.startRow(r);
                rows.add(name);
                rows.add(MoneyNumberText(grid->TextUtf8(r, ColPrice, scratch)));
                rows.add(MoneyNumberText(grid->TextUtf8(r, ColPriceNp, scratch)));
                // The stock is shown with the decimal comma; the file keeps it with a point.
                const QUtf8StringView stock = grid->TextUtf8(r, ColStock, scratch);
                if (const auto stockValue = SystemNumber(stock)) {
                    FileNumberText(*stockValue, stockText);
                    rows.add(QUtf8StringView(stockText));
                } else {
                    rows.add(stock);
                }
                rows.add(grid->TextUtf8(r, ColZakaz, scratch));
                rows.add(grid->TextUtf8(r, ColKol, scratch));
                if (closeDay) {
                    moves.push_back(DayMoves::of(grid->TextUtf8(r, ColIncome, income),
                                                 grid->TextUtf8(r, ColExpense, expense),
                                                 grid->TextUtf8(r, ColExpenseNp, scratch)));
                } else {
                    for (int c = ColIncome; c < ColCount; ++c)
                        rows.add(grid->TextUtf8(r, c, scratch));
                }
            }
            progress.step(r);
        }

        // A name typed into the spare last row becomes a new row of the file.
        VdbWriter file;
        file.open(SkladPath());
        const QByteArray dateText = date.toUtf8();
        const QUtf8StringView dateCell(dateText);
        file.setCells(1, ColIncome, &dateCell, 1);
        const QStringList opening = closeDay ? file.column(ColOpening) : QStringList();
        QUtf8StringView cells[ColOpening + 1];
        QByteArray carried;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t r = rows.row(i);
            if (!closeDay) {
                rows.cells(i, cells, ColCount);
                file.setCells(r, 0, cells, ColCount);
                continue;
            }
            rows.cells(i, cells, ColIncome);
            // The day's columns are emptied; the opening balance is a number, with a point.
            FileNumberText(moves[i].carry(QuantityValue(opening.value(r)).value_or(0.0)), carried);
            for (int c = ColIncome; c < ColOpening; ++c)
                cells[c] = QUtf8StringView();
            cells[ColOpening] = QUtf8StringView(carried);
            file.setCells(r, 0, cells, ColOpening + 1);
        }
        // The new day's identifier goes in with the close, or neither does.
        if (closeDay)
            file.setMeta(kDayMark, QUuid::createUuid().toString(QUuid::WithoutBraces));
        return file.commit() == VdbStatus::Ok;
    }
}

// The warehouse date as the program writes it. A run under another locale stored it in
// that locale's form ("30 Dec 2026"): such a text reads as the date it names.
QString StoredDate(const QString& text)
{
    if (text.isEmpty() || ParseShortDate(text).isValid())
        return text;
    const QLocale& c = QLocale::c();
    const QDate d = c.toDate(text.trimmed(), c.dateFormat(QLocale::ShortFormat));
    return d.isValid() ? ShortDate(d) : text;
}

} // namespace

PassProgress::~PassProgress() { DrawPercent(0); }

void PassProgress::step(int32_t row)
{
    const int percent = count_ > 0 ? int(Int(double(row) / count_ * 100.0)) : 0;
    if (percent == last_)
        return;
    last_ = percent;
    DrawPercent(int16_t(percent));
}

SkladState& SkladData() { return App().state<SkladState>(); }

QString SkladPath() { return AppPath() + paths::kSkladFile; }

DayMoves DayMoves::of(const QString& income, const QString& expense, const QString& expenseNp)
{
    const auto q = [](const QString& text) { return QuantityValue(text).value_or(0.0); };
    return {q(income), q(expense), q(expenseNp)};
}

DayMoves DayMoves::of(QUtf8StringView income, QUtf8StringView expense, QUtf8StringView expenseNp)
{
    const auto q = [](QUtf8StringView text) { return QuantityValue(text).value_or(0.0); };
    return {q(income), q(expense), q(expenseNp)};
}

double DayBalance(const QString& opening, const QString& income, const QString& expense,
                  const QString& expenseNp)
{
    return DayMoves::of(income, expense, expenseNp).carry(QuantityValue(opening).value_or(0.0));
}

QString StockValueText(int32_t value)
{
    const qint64 v = value;
    const QString digits = v == 0 ? QString() : QString::number(v < 0 ? -v : v);
    // Digits fill the places from the right; what does not fit goes into the first group.
    const qsizetype n = digits.size();
    const QString last = digits.right(3);
    const QString middle = n > 3 ? digits.mid(std::max<qsizetype>(0, n - 6), std::min<qsizetype>(3, n - 3)) : QString();
    const QString first = n > 6 ? digits.left(n - 6) : QString();
    return (v < 0 ? QStringLiteral("-") : QString()) + first + QLatin1Char(' ') + middle +
           QLatin1Char(' ') + last + kMoneySuffix;
}

void SetSkladCell(FlexGrid& grid, const QString& text, int32_t row, int32_t col, int16_t bold,
                  int32_t back, int32_t fore)
{
    // Outside the grid nothing is written, rather than the colours landing in the current cell.
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return;
    SetGridCell(grid, text, row, col, bold == -1, 0, 0);
    // Both colours or neither: a 0 beside a colour is black text.
    if (back != 0 || fore != 0) {
        grid.setCellBackColor(back);
        grid.setCellForeColor(fore);
    }
}

void SetSkladCell(const QString& text, int32_t row, int32_t col, int16_t bold, int32_t back,
                  int32_t fore)
{
    if (FlexGrid* grid = SkladGrid())
        SetSkladCell(*grid, text, row, col, bold, back, fore);
}

void LoadSklad()
{
    // The mailbox, the timers and the window's close wait while the grid is half filled.
    LongOperation operation;
    Main* main = App().main;
    FlexGrid* grid = SkladGrid();
    QComboBox* groups = main ? main->Combo4 : nullptr;

    if (grid) {
        grid->setRedraw(false);
        grid->setRows(3);
        SetUpHeader(*grid);
    }
    if (groups)
        groups->clear();

    // The operation's engine object is replaced; the rows go from the file straight into the
    // grid, read once.
    NewVdbEngine();
    VdbReader file;
    file.open(SkladPath(), ColOpening + 1);
    const int32_t last = std::max<int32_t>(file.rowCount() - 1, 0);
    QString stored;
    for (int32_t r = 0; r < kFirstDataRow && r < file.rowCount() && file.next(); ++r)
        if (r == 1)
            stored = QString::fromUtf8(file.cell(ColIncome).data(), file.cell(ColIncome).size());
    const QString date = StoredDate(stored);
    SkladData().SkladLastRow = last;
    if (grid) {
        SetUpTitles(*grid, date);
        // Row n of the file is row n of the grid; one spare empty row follows the last.
        grid->setRows(2);
        grid->setRows(std::max(3, last + 2));
    }

    // The stock of every goods row, as the day stands: onto the screen with the decimal
    // comma, into the file with a point where it holds another text.
    Utf8Rows stocks;
    int32_t value = 0;
    QStringList categories;
    // The bar goes back to 0 at the very end, after the tag grid.
    PassProgress progress(last);
    int32_t goodsLooks = 0, categoryLooks = 0;
    {
        const QByteArray suffix = kMoneySuffix.toUtf8();
        const std::string decimalPoint = ProgramLocale().decimalPoint().toStdString();
        std::string price, priceNp, shown;
        QByteArray fileText;
        for (int32_t r = kFirstDataRow; r <= last; ++r) {
            QUtf8StringView cells[ColOpening + 1];
            if (file.next())
                file.cells(cells, ColOpening + 1);
            const bool goods = !cells[ColPrice].isEmpty();
            if (goods) {
                const double stock = StockOf(cells);
                FileNumberText(stock, fileText);
                if (QByteArrayView(cells[ColStock].data(), cells[ColStock].size()) != fileText) {
                    stocks.startRow(r);
                    stocks.add(QUtf8StringView(fileText));
                }
                const auto p = SystemNumber(cells[ColPrice]);
                if (p) {
                    if (const auto sum = RoundInt32(*p * stock + double(value)))
                        value = *sum;
                }
                if (grid) {
                    price.assign(cells[ColPrice].data(), size_t(cells[ColPrice].size())).append(suffix.constData());
                    priceNp.assign(cells[ColPriceNp].data(), size_t(cells[ColPriceNp].size())).append(suffix.constData());
                    // ShortestText: the file's text with the decimal comma.
                    shown.clear();
                    for (const char ch : fileText)
                        if (ch == '.')
                            shown.append(decimalPoint);
                        else
                            shown.push_back(ch);
                    cells[ColPrice] = QUtf8StringView(price.data(), qsizetype(price.size()));
                    cells[ColPriceNp] = QUtf8StringView(priceNp.data(), qsizetype(priceNp.size()));
                    cells[ColStock] = QUtf8StringView(shown.data(), qsizetype(shown.size()));
                }
            } else {
                categories << QString::fromUtf8(cells[ColName].data(), cells[ColName].size());
            }
            if (grid)
                ShowRow(*grid, r, cells, goods, goods ? goodsLooks : categoryLooks);
            progress.step(r);
        }
        file.close();

        // Only the cells that changed are written, all in one transaction.
        if (stocks.size() || date != stored) {
            VdbWriter out;
            out.open(SkladPath());
            if (date != stored) {
                const QByteArray d = date.toUtf8();
                const QUtf8StringView cell(d);
                out.setCells(1, ColIncome, &cell, 1);
            }
            QUtf8StringView cell;
            for (size_t i = 0; i < stocks.size(); ++i) {
                stocks.cells(i, &cell, 1);
                out.setCells(stocks.row(i), ColStock, &cell, 1);
            }
            out.commit();
        }
    }

    if (grid) {
        grid->setRow(last >= kFirstDataRow ? last : 1);
        grid->setCol(ColExpenseNp);
    }
    if (groups) {
        groups->addItems(categories);
        groups->setCurrentIndex(-1);
    }
    if (main && main->Text16)
        main->Text16->setText(StockValueText(value));
    if (date != ShortDate(QDate::currentDate()))
        Settings().SkladDateOld = -1;

    // The tag grid is rebuilt from this grid; whatever fails in it leaves the warehouse be.
    try {
        Call(App().hooks.LoadCennic);
    } catch (const std::exception& e) {
        qWarning("LoadCennic: %s", e.what());
    } catch (...) {
        qWarning("LoadCennic failed");
    }
    if (grid)
        grid->setRedraw(true);
}

void ReloadSklad()
{
    FlexGrid* grid = SkladGrid();
    if (grid) {
        // What is being typed belongs to the rows that go now.
        CloseCellEditOf(*grid);
        grid->setRedraw(false);
        grid->Clear();
    }
    YieldOnce();
    LoadSklad();
    if (grid) {
        grid->setRedraw(true);
        grid->Refresh();
    }
}

bool SaveSklad() { return WriteGrid(false); }

bool CloseSkladDay() { return WriteGrid(true); }

QString SkladDayMark() { return VdbMeta(SkladPath(), kDayMark); }

void SelectSkladGroup()
{
    Main* main = App().main;
    FlexGrid* grid = SkladGrid();
    if (!grid || !main->Combo4)
        return;
    const QString group = main->Combo4->currentText();
    grid->setCol(ColPrice);
    // The scan goes on past a match: the last row of that name comes to the top. Row 1 is a
    // fixed title row and cannot come to the top, so the scan starts below it.
    const int32_t last = SkladData().SkladLastRow;
    for (int32_t r = kFirstDataRow; r <= last && r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, ColName) == group)
            grid->setTopRow(r);
    }
}

bool SkladHasMovements()
{
    FlexGrid* grid = SkladGrid();
    if (!grid)
        return false;
    const int32_t last = SkladData().SkladLastRow;
    for (int32_t r = kFirstDataRow; r <= last && r < grid->Rows(); ++r) {
        for (int c : {ColExpenseNp, ColExpense, ColIncome})
            if (!grid->TextMatrix(r, c).isEmpty())
                return true;
    }
    return false;
}

void SetSkladToday()
{
    SetSkladCell(ShortDate(QDate::currentDate()), 1, ColIncome, -1, kYellow, 0);
}

void SetSkladDate(const std::optional<QDate>& picked)
{
    if (picked && picked->isValid())
        SetSkladCell(ShortDate(*picked), 1, ColIncome, -1, kYellow, 0);
}

} // namespace vendaro
