#pragma once
// The daily posting: the day's income and expense of the warehouse grid into the sales book
// "baza/book.xls" (sheet 1 income, sheet 2 expense), then today as the warehouse date and
// the day closed in the warehouse file.
//
// A posting block on a sheet: a date row, one row per goods line, a totals row; it starts
// two rows below the last used row of the sheet.
#include "platform/office/excel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace vendaro {

class FlexGrid;

namespace book {
inline const QString kTitle = QStringLiteral("Внимание");
inline const QString kQuestion = QStringLiteral(
    "Произвести запись приходов и расходов\r\nв журнал и установить текущую дату?");
inline constexpr int32_t kShade = 250 + 256 * 250 + 65536 * 195;  // RGB(250, 250, 195)
inline constexpr int kIncomeColumns = 4;   // A to D
inline constexpr int kExpenseColumns = 6;  // A to F
// The book's custom document property naming the last warehouse day it took (the warehouse
// file's day mark, SkladDayMark), saved with that day's blocks.
inline const QString kDayProperty = QStringLiteral("VendaroDay");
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
// A block of `rows` rows from `firstRow` on ends within the rows an .xls sheet has.
bool BlockFits(int firstRow, int rows);

// Where a full sales book is kept: "baza/backup/book <date>.xls", the date made file-name
// safe; when that is taken (a second book filled the same day) the time of day is added.
// Never the name of a file that exists.
QString ArchivedBookPath(const QDateTime& at);

enum class BookResult {
    Written,   // posted, or nothing to post
    NoOffice,  // the spreadsheet program cannot be started
    Missing,   // no sales book
    Locked,    // the book is open in the operator's spreadsheet program
    Failed,    // it could not be read or saved
    Full,      // the day does not fit, and no fresh book could be started
};
// Posts the grid's day into the sales book; the book is saved whole or not at all, with the
// warehouse file's day mark. A book that holds the mark of the open day has taken it already
// (the day close after it did not happen): nothing is written, and the day is left to close.
// Before a
// row is written, each block is checked to fit below the sheet's used rows: when one would
// not, the full book is moved to the backup folder (its path into `archived`) and the day
// goes into a fresh book copied from the template "baza/print/book.xls".
BookResult WriteBook(QString* archived = nullptr);
// What the operator is told when the posting could not be written.
QString BookFailureText(BookResult result, const QString& path);
// What the operator is told when the full book was moved to `archived`.
QString BookRenewedText(const QString& archived);

// For tests: runs, when set, between the save of the sales book and the day close, where a
// program killed would leave the day posted but open.
std::function<void()>& PostingFaultPoint();

// The posting question; true on Yes.
bool AskPosting();
// The daily posting under the busy lock and the wait window. When the book or the warehouse
// file cannot be written the operator is told and the day stays open, movements included;
// the message shown is given back (empty when posted).
QString AddBook();

} // namespace vendaro
