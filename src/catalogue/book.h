#pragma once
// The daily posting: the day's income and expense of the warehouse grid into the sales book
// "baza/book.xls" (sheet 1 income, sheet 2 expense), then today as the warehouse date and
// the day closed in the warehouse file.
//
// A posting block on a sheet: a date row, one row per goods line, a totals row; it starts
// two rows below the last used row of the sheet.
#include "platform/office/excel.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace vendaro {

class FlexGrid;

namespace book {
inline const QString kTitle = QStringLiteral("Внимание");
inline const QString kQuestion = QStringLiteral(
    "Произвести запись приходов и расходов\r\nв журнал и установить текущую дату?");
inline constexpr int32_t kShade = 250 + 256 * 250 + 65536 * 195;  // RGB(250, 250, 195)
inline constexpr int kIncomeColumns = 4;   // A to D
inline constexpr int kExpenseColumns = 6;  // A to F
} // namespace book

// The two blocks of one posting, each the cell values from its date row to its totals row;
// a block with no goods line is empty.
struct BookBlocks {
    office::Table income;
    office::Table expense;
};
// From the warehouse date and the grid rows 2 on (columns 0 to 8 as the grid shows them).
BookBlocks BookBlocksOf(const QString& date, const QVector<QStringList>& rows);

// The first row of a new block: one row left free below the last used row.
int NextBlockRow(int usedFirstRow, int usedRowCount);

enum class BookResult {
    Written,   // posted, or nothing to post
    NoOffice,  // the spreadsheet program cannot be started
    Missing,   // no sales book
    Locked,    // the book is open in the operator's spreadsheet program
    Failed,    // it could not be read or saved
};
// Posts the grid's day into the sales book; the book is saved whole or not at all.
BookResult WriteBook();
// What the operator is told when the posting could not be written.
QString BookFailureText(BookResult result, const QString& path);

// The posting question; true on Yes.
bool AskPosting();
// The daily posting under the busy lock and the wait window. When the book or the warehouse
// file cannot be written the operator is told and the day stays open, movements included.
void AddBook();

} // namespace vendaro
