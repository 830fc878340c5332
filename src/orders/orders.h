#pragma once
// Orders and clients: the order marks of the price and warehouse grids, the current order
// (the order grid Main::FlexZakaz, its header picture Main::PicZakaz and ZakazDate), saved
// orders with their clients in "baza/klient.vdb" (the clients tab, Main::Combo3 and
// Main::Text1 .. Text10, KlientKey), the new-client dialog and the configuration picture.
//
// This is what the other subsystems read of the orders. The order grid's shape: row 0 the
// title ("Заказ №" and the number in column 1), row 1 the column titles, rows 2 .. Rows - 3
// the lines (column 1 name, 2 quantity, 3 line sum, 4 line sum with sales tax, the sums as
// money text), then a blank row and the totals row.
#include "platform/textnum.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vendaro {

class FlexGrid;
class Program;

namespace zakaz {
// Columns of the order grid.
enum Column : int { ColPos, ColName, ColKol, ColSum, ColSumNp, ColCount };
inline const QString kMark = QStringLiteral("Заказ");
inline const QString kTitle = QStringLiteral("Заказ №");
inline const QString kTotal = QStringLiteral("Итого");
inline const QString kEndData = QStringLiteral("<End Data>");
// The order cell of a marked goods row.
inline constexpr int32_t kMarkBack = RGB(250, 250, 167);
inline constexpr int32_t kMarkFore = RGB(47, 81, 251);
inline constexpr int32_t kGrey = RGB(220, 220, 220);
inline constexpr int32_t kWarehouseName = RGB(250, 250, 147);
inline constexpr int32_t kWhite = RGB(255, 255, 255);
// Where the header date stands: after a rebuild, after the header edit or a saved order.
inline constexpr int kDateTopView = 105;
inline constexpr int kDateTopEdit = 300;
} // namespace zakaz

struct OrdersState {
    // The current order date, as short-date text (or whatever the date picker gave).
    QString ZakazDate;
    // The key of the saved order last looked up; empty when none.
    QString KlientKey;
    // What the new-client dialog hands to SaveKlientZakaz: name, address, telephone,
    // settlement account, correspondent account, bank, INN, BIK, note, order date, time.
    std::array<QString, 11> NewKlient;
    // The keys in Combo3's list, as LoadKlientList put them there (the completion's list).
    QStringList klientItems;
    // The operator has been told in this run that the saved orders cannot be read.
    bool damagedKlientTold = false;
};
OrdersState& Orders();
inline QString& ZakazDate() { return Orders().ZakazDate; }
inline QString& KlientKey() { return Orders().KlientKey; }

// ---- order marks ----
// The toggles of the current cell of the price grid (column 6) and the warehouse grid
// (column 4). They decide by the cell's picture; the readers decide by the text "Заказ".
void ToggleZakazPrice();
void ToggleZakazSklad();

// ---- order view ----
// One goods row as the order view reads it.
struct OrderSource {
    QString mark, quantity, name, price, priceNp;
    bool warehouse = false;
};
struct OrderLine {
    QString name;
    int16_t quantity = 1;
    std::optional<double> sum, sumNp;  // none: the price cell could not be read
    bool warehouse = false;
};
struct OrderLines {
    std::vector<OrderLine> lines;
    int32_t total = 0, totalNp = 0;
};
// The quantity of an order line: the cell's number to the nearest whole (halves to even),
// 1 when below 1 or not a 16-bit number.
int16_t OrderQuantity(const QString& text);
// The lines of the rows marked exactly "Заказ", in the order given, with the totals rounded
// after every line.
OrderLines BuildOrderLines(const std::vector<OrderSource>& rows);

// Rebuilds the current order from the marks: today's date, the next free number.
void ViewZakaz();
// Clears every order mark and its quantity in both goods grids, then ViewZakaz.
void ResetZakaz();
void DrawZakazHeader(int dateTop);
void InitZakazGrid(const QString& title);
// "Изменить": a new number and date for the order on show.
void EditZakazHeader();
// "dd MMMM yyyy г." of a short-date text in Russian; a text that is no date stays as it is.
QString ZakazDateText(const QString& shortDate);

// ---- saved orders ----
// The lowest order number 1 .. 32000 that no saved order uses, or the empty text.
QString GetZakazNumber();
// The number a saved order title counts as (its first seven characters dropped), if any.
std::optional<int> SavedOrderNumber(const QString& title);
// Keys of the saved orders in Russian alphabetical order.
QStringList KlientKeys();
void LoadKlientList();
void LoadKlientZakaz(const QString& key);
// Appends the client and the order grid as a pair; false (and the operator told) when it
// could not be stored, nothing written then.
bool SaveKlientZakaz();
// Asks, then removes the pair of KlientKey; false when a removal could not be written.
bool DeleteKlientZakaz();
// The key of a saved order: name, four blanks, "[", title, " от ", date, "]".
QString KlientKeyOf(const QString& name, const QString& title, const QString& date);
// The two rows of a saved pair.
QStringList ClientRowOf(const QString& key, const std::array<QString, 11>& klient);
QStringList OrderRowOf(const std::vector<std::array<QString, 4>>& gridRows);
// The largest order grid one saved row holds.
int32_t MaxSavedGridRows();

// ---- client search ----
// Completes Combo3's text from its list; the first item that begins with the typed text,
// without regard to case, wins.
void FindKlient(const QString& typed);
// Index of that item in `items`, or -1.
int FindKlientIndex(const QStringList& items, const QString& typed);
void ResetKlient();

// ---- order print ----
// What the printed order takes of the grid: its texts and back colours, and the date.
struct ZakazSheet {
    QVector<QVector<QVariant>> texts;
    std::vector<std::array<int32_t, zakaz::ColCount>> back;
    QString date;
};
ZakazSheet ZakazSheetOf(const FlexGrid& grid, const QString& date);
// Fills worksheet 1 of the workbook at `path` (logo, date, the grid from row 4, formats,
// frame) and saves it; false when the workbook could not be opened, written or saved.
bool FillZakazWorkbook(const QString& path, const QString& logo, const ZakazSheet& sheet);
// Fills "baza/temp/print.xls" from the order and offers the "Excel_Zakaz" menu.
void PrintZakaz();

// Fills the program's hooks and mailbox commands for the orders and adds its tab builders.
void RegisterOrders(Program& program);

} // namespace vendaro
