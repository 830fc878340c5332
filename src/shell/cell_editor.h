#pragma once
// The in-place cell editor. The grids of the main window are never typed into: a small text
// box is laid over the grid's current cell, filled with its text and given the focus. Enter in
// the box or leaving the cell writes the text back, Esc throws it away; on the grid, Enter or
// a double click opens the box and Ctrl+C and Ctrl+V copy and paste a cell's text.
//
// Grids join by name: "price" (Flex1), "sklad" (FlexSklad), "zakaz" (FlexZakaz) and
// "cennic" (FlexCennic). The cell being edited is always the grid's current cell.
#include <QRect>
#include <QString>

class QLineEdit;

namespace vendaro {

class FlexGrid;
class Main;

namespace celledit {
inline const QString kPrice = QStringLiteral("price");
inline const QString kSklad = QStringLiteral("sklad");
inline const QString kZakaz = QStringLiteral("zakaz");
inline const QString kCennic = QStringLiteral("cennic");
inline const QString kNoStockText =
    QStringLiteral("Расход товара невозможен, т.к. его кол-во на складе равно 0.");
inline const QString kNoStockTitle = QStringLiteral("Информация");
} // namespace celledit

// Joins a grid to the editor under its name: makes its box (hidden, over the grid's tab page)
// and connects the grid's double click, key press and leave-cell event and the box's Enter and
// Esc, except for "cennic", whose tab gives its own handlers (calling the protocol below).
// Joining again replaces the grid. False for another name.
bool AttachCellEditor(Main& main, const QString& name, FlexGrid& grid);

// Opens the named grid's box over its current cell, unless the cell is refused. The name is
// compared without regard to case; another name does nothing.
void EditCell(const QString& name);

// Why a cell is not edited: the warehouse grid's order mark (column 4), the tag grid's
// choice (column 2), on the price grid every column but the quantity (7), and the header
// row 0 of any grid.
bool EditRefused(const QString& name, int row, int col);

// The box's place and size in twips inside the grid: the rows from TopRow and the columns from
// LeftCol that lie before the current cell, counted from the first scrolling cell, so that
// the box covers the cell wherever the grid is scrolled; one border wider than the cell.
QRect EditBoxTwips(const FlexGrid& grid);

// The warehouse grid's expense rule: an expense (columns 7 and 8) of goods whose stock
// (column 3, leading number) is 0 is not taken.
bool ExpenseRefused(const FlexGrid& grid);

// A grid whose file is being edited elsewhere takes no edit: its box does not open and
// Ctrl+V pastes nothing (copying still works). Locking hides an open box without writing it.
void SetCellEditLocked(const QString& name, bool locked);
bool CellEditLocked(const QString& name);

// True while the named grid's box is shown.
bool CellEditOpen(const QString& name);

// The protocol, as the grid and box events call it.
// Enter in the box: the grid takes the focus back, the text is written (by the expense rule
// on the warehouse grid), the box is hidden.
void CellEditEnter(const QString& name);
// Esc in the box: the grid takes the focus back, the box is hidden, the cell keeps its text.
void CellEditEscape(const QString& name);
// The grid's leave-cell event, which comes before the current cell moves: an open box writes
// its text into the cell that was edited.
void CellEditLeaveCell(const QString& name);
// A key of the grid: Ctrl+C (3), Enter (13), Ctrl+V (22), and on the order grid Ctrl+Z (26),
// which picks the cell's back colour. The price and warehouse grids repaint after it.
void CellEditGridKey(const QString& name, int keyAscii);

// Hides any open box over this grid without writing it (a loader that replaces the grid).
void CloseCellEditOf(FlexGrid& grid);

} // namespace vendaro
