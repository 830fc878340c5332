#pragma once
// The warehouse: the record file "baza/Sklad.vdb" shown in the grid FlexSklad. The grid is the
// working copy: the day's movements are typed into it and written back by the save and the
// day close.
//
// Record rows 2 on are category rows (column 1 empty) or goods rows; columns: 0 name, 1 price,
// 2 price with sales tax, 3 stock, 4 order mark, 5 order quantity, 6 income of the day,
// 7 expense at the price, 8 expense at the price with sales tax, 9 opening balance. Cell (6, 1)
// holds the warehouse date. Grid row n shows record row n.
#include "platform/textnum.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vendaro {

class FlexGrid;

namespace sklad {
enum Column : int { ColName, ColPrice, ColPriceNp, ColStock, ColZakaz, ColKol, ColIncome,
                    ColExpense, ColExpenseNp, ColCount, ColOpening = ColCount };
inline constexpr int kFirstDataRow = 2;
inline constexpr int32_t kGreen = RGB(143, 224, 134);
inline constexpr int32_t kBlue = RGB(110, 185, 253);
inline constexpr int32_t kYellow = RGB(250, 250, 147);
inline constexpr int32_t kWhite = RGB(255, 255, 255);
// Category rows carry the colour number 1 itself (RGB(1, 0, 0)), as in the price grid.
inline constexpr int32_t kCategoryBack = 1;
// The entry of the file's meta table that names the open day: a fresh identifier at every
// day close, so that a posting can tell a day the sales book has taken already.
inline const QString kDayMark = QStringLiteral("day");
} // namespace sklad

struct SkladState {
    // The last data row of the grid: maxRow - 1 of the file at the last load; 0 when the file
    // could not be read. 32 bits, as every row counter of a list that may be long.
    int32_t SkladLastRow = 0;
};
SkladState& SkladData();

// The one sign rule of the warehouse, for the load's stock and the day close's opening
// balance alike: expenses are typed as positive quantities of goods leaving, so
// opening + income - expense at the price - expense at the taxed price. Each text is read
// as a quantity (QuantityValue: "." or "," as the decimal separator), as the sales book
// reads it.
double DayBalance(const QString& opening, const QString& income, const QString& expense,
                  const QString& expenseNp);
// The same in two halves: the day's movements of a row, then carried onto its opening.
struct DayMoves {
    double income = 0, expense = 0, expenseNp = 0;
    static DayMoves of(const QString& income, const QString& expense, const QString& expenseNp);
    static DayMoves of(QUtf8StringView income, QUtf8StringView expense, QUtf8StringView expenseNp);
    double carry(double opening) const { return opening + income - expense - expenseNp; }
};

// The stock value as Text16 shows it: nine digit places in groups of three with both blanks
// always written ("1 000 234"), then " p.".
QString StockValueText(int32_t value);

// Writes one grid cell and leaves the current cell on it: bold only when bold is -1, both
// colours when either is not 0.
void SetSkladCell(FlexGrid& grid, const QString& text, int32_t row, int32_t col, int16_t bold,
                  int32_t back, int32_t fore);
// The same on FlexSklad.
void SetSkladCell(const QString& text, int32_t row, int32_t col, int16_t bold, int32_t back,
                  int32_t fore);

// Rebuilds FlexSklad, Combo4 and Text16 from the file, writing the stock of every goods row
// back into it; sets SkladLastRow and, on a date that is not today, SkladDateOld; then
// LoadCennic.
void LoadSklad();
// The grid emptied with its redraw off, LoadSklad, redraw on: the reload every caller but
// the start-up uses.
void ReloadSklad();

// Writes the grid back into the file (the date and columns 0 to 8 of every named row; a
// name typed into the spare last row adds a row to the file). False when the file could not
// be written: the grid then still holds everything.
bool SaveSklad();
// The save as the start of a new day: the day's movements go into the opening balance
// (column 9) and the day columns are emptied. False when the file could not be written.
bool CloseSkladDay();
// The identifier of the open day that the last day close wrote into the file; the empty text
// for a file that has never been closed by this program.
QString SkladDayMark();

// Brings the last row whose name is Combo4's choice to the top of the grid.
void SelectSkladGroup();

// True when a data row holds a movement of the day (income or either expense).
bool SkladHasMovements();
// Today's date, bold on yellow, into the warehouse date cell (1, 6).
void SetSkladToday();
// A date picked in the calendar into the date cell; a picker closed without a pick keeps
// the cell as it was.
void SetSkladDate(const std::optional<QDate>& picked);

// The warehouse file's full path.
QString SkladPath();

// The progress of a pass over rows: the bar is drawn (the drawing yields once to the message
// loop) only when the whole percentage of row / count changes, so a pass of any length
// gives about a hundred turns; it goes back to 0 at the end of the pass.
class PassProgress {
public:
    explicit PassProgress(double count) : count_(count) {}
    ~PassProgress();
    PassProgress(const PassProgress&) = delete;
    PassProgress& operator=(const PassProgress&) = delete;
    void step(int32_t row);

private:
    double count_;
    int last_ = 0;
};

} // namespace vendaro
