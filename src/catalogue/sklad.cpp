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
#include <QFileInfo>
#include <QLineEdit>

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

void DrawPercent(int percent)
{
    ProgressBarRec& bar = Progress();
    bar.Percent = int16_t(percent);
    DrawProgress(bar);
}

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

void ShowRow(FlexGrid& grid, int32_t row, QStringList texts, bool goods)
{
    texts.resize(ColCount);
    if (goods) {
        texts[ColPrice] += kMoneySuffix;
        texts[ColPriceNp] += kMoneySuffix;
    } else {
        for (int c = ColPrice; c < ColCount; ++c)
            texts[c].clear();
    }
    grid.setRowTexts(row, texts);
    const int32_t* back = goods ? kGoodsBack : kCategoryBackOf;
    for (int c = 0; c < ColCount; ++c) {
        grid.setCellBackColor(row, c, back[c]);
        if (!goods && kCategoryFore[c])
            grid.setCellForeColor(row, c, kCategoryFore[c]);
    }
}

// Appends empty rows until the file has `rows` rows.
void EnsureRows(VdbEngine& engine, int32_t rows)
{
    while (engine.maxRow() < rows) {
        if (engine.AddRow(engine.maxRow() - 1) != VdbStatus::Ok)
            return;
    }
}

// The grid back into the file; a day close also carries the day into the opening balance.
bool WriteGrid(bool closeDay)
{
    FlexGrid* grid = SkladGrid();
    if (!grid)
        return false;
    // No mailbox command, timer or close runs inside the save.
    LongOperation operation;
    VdbEngine& engine = NewVdbEngine();
    engine.OpenVDB(SkladPath());
    const int32_t n = grid->Rows();
    grid->setCol(0);

    EnsureRows(engine, 2);
    QStringList dateRow = engine.rowCells(1);
    dateRow.resize(std::max<qsizetype>(dateRow.size(), ColIncome + 1));
    dateRow[ColIncome] = grid->TextMatrix(1, ColIncome);
    engine.setRow(1, dateRow);

    PassProgress progress(n);
    for (int32_t r = kFirstDataRow; r < n; ++r) {
        const QString name = grid->TextMatrix(r, ColName);
        if (!name.isEmpty()) {
            // A name typed into the spare last row becomes a new row of the file.
            EnsureRows(engine, r + 1);
            QStringList cells = engine.rowCells(r);
            cells.resize(std::max<qsizetype>(cells.size(), closeDay ? ColOpening + 1 : ColCount));
            cells[ColName] = name;
            cells[ColPrice] = PlainPrice(grid->TextMatrix(r, ColPrice));
            cells[ColPriceNp] = PlainPrice(grid->TextMatrix(r, ColPriceNp));
            for (int c = ColStock; c < ColCount; ++c)
                cells[c] = grid->TextMatrix(r, c);
            // The stock is shown with the decimal comma; the file keeps it with a point.
            if (const auto stock = SystemNumber(cells[ColStock]))
                cells[ColStock] = FileNumberText(*stock);
            if (closeDay) {
                const double opening = DayBalance(cells[ColOpening], cells[ColIncome],
                                                  cells[ColExpense], cells[ColExpenseNp]);
                cells[ColIncome].clear();
                cells[ColExpense].clear();
                cells[ColExpenseNp].clear();
                cells[ColOpening] = FileNumberText(opening);
            }
            engine.setRow(r, cells);
        }
        progress.step(r);
    }
    return engine.CloseVDB() == VdbStatus::Ok;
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
    DrawPercent(percent);
}

SkladState& SkladData() { return App().state<SkladState>(); }

QString SkladPath() { return AppPath() + paths::kSkladFile; }

double DayBalance(const QString& opening, const QString& income, const QString& expense,
                  const QString& expenseNp)
{
    const auto q = [](const QString& text) { return QuantityValue(text).value_or(0.0); };
    return q(opening) + q(income) - q(expense) - q(expenseNp);
}

QString PlainPrice(const QString& cell)
{
    return cell.endsWith(kMoneySuffix) ? cell.chopped(kMoneySuffix.size()) : cell;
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

    VdbEngine& engine = NewVdbEngine();
    engine.OpenVDB(SkladPath());
    const int32_t last = std::max<int32_t>(engine.maxRow() - 1, 0);

    // The stock of every goods row, as the day stands: into the file with a point, onto the
    // screen with the decimal comma.
    QVector<double> stocks(last + 1);
    for (int32_t r = kFirstDataRow; r <= last; ++r) {
        const QStringList& cells = engine.rowCells(r);
        if (cells.value(ColPrice).isEmpty())
            continue;
        stocks[r] = DayBalance(cells.value(ColOpening), cells.value(ColIncome),
                               cells.value(ColExpense), cells.value(ColExpenseNp));
        engine.setCell(ColStock, r, stocks[r]);
    }

    const QString date = StoredDate(engine.cell(ColIncome, 1));
    if (date != engine.cell(ColIncome, 1))
        engine.setCell(ColIncome, 1, date);
    SkladData().SkladLastRow = last;
    if (grid) {
        SetUpTitles(*grid, date);
        // Row n of the file is row n of the grid; one spare empty row follows the last.
        grid->setRows(2);
        grid->setRows(std::max(3, last + 2));
    }

    int32_t value = 0;
    QStringList categories;
    PassProgress progress(last);
    for (int32_t r = kFirstDataRow; r <= last; ++r) {
        const QStringList& cells = engine.rowCells(r);
        const bool goods = !cells.value(ColPrice).isEmpty();
        if (grid) {
            QStringList texts = cells.mid(0, ColCount);
            texts.resize(ColCount);
            if (goods)
                texts[ColStock] = ShortestText(stocks[r]);
            ShowRow(*grid, r, texts, goods);
        }
        if (goods) {
            const auto price = SystemNumber(cells.value(ColPrice));
            if (price) {
                if (const auto sum = RoundInt32(*price * stocks[r] + double(value)))
                    value = *sum;
            }
        } else {
            categories << cells.value(ColName);
        }
        progress.step(r);
    }
    engine.CloseVDB();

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

bool SkladFileWritable()
{
    const QFileInfo fi(SkladPath());
    const QFileInfo folder(fi.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    if (!fi.exists())
        return true;
    if (!fi.isFile() || !fi.isWritable())
        return false;
    VdbEngine probe;
    return probe.OpenVDB(fi.absoluteFilePath()) == VdbStatus::Ok;
}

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
