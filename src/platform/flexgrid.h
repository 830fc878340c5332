#pragma once
// The flexible grid of every tab: rows and columns of texts, fixed rows and columns that
// stay in place while the rest scrolls, and the current cell (Row, Col) as the target of
// per-cell looks. Sizes are in twips (15 to the pixel), colours are platform colour
// numbers (red + 256 * green + 65536 * blue). Calls that get a cell or value outside the
// grid change nothing and return false.
//
// Drawn by QTableViews over windows into one store; while Redraw is off nothing is painted
// and the views are not told about changes, so bulk fills cost only the store writes.
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>

#include <cstdint>
#include <memory>
#include <string>

namespace vendaro {

namespace flex {
// Cell and column alignments, numbered as the old grid numbered them. General puts
// numbers to the right and other texts to the left, vertically centred.
enum Alignment : int {
    LeftTop = 0, LeftCenter = 1, LeftBottom = 2,
    CenterTop = 3, CenterCenter = 4, CenterBottom = 5,
    RightTop = 6, RightCenter = 7, RightBottom = 8,
    General = 9,
};
// MergeCells: anything but MergeNever lets the rows switched on with setMergeRow join
// neighbouring cells of equal, non-empty text.
enum Merge : int { MergeNever = 0, MergeFree = 1, MergeRestrictRows = 2, MergeRestrictColumns = 3, MergeRestrictAll = 4 };
// MouseDown's button and the shift state of the key and mouse events.
enum Button : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
// Key codes of KeyDown (the old platform's virtual key codes); letters and digits are
// their upper-case character codes.
enum KeyCode : int {
    KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyShift = 16, KeyControl = 17, KeyMenu = 18,
    KeyEscape = 27, KeySpace = 32, KeyPageUp = 33, KeyPageDown = 34, KeyEnd = 35, KeyHome = 36,
    KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyInsert = 45, KeyDelete = 46,
    KeyF1 = 112,
};
} // namespace flex

class FlexGrid : public QFrame {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape. Rows may not go below FixedRows, nor Cols below FixedCols.
    int Rows() const;
    bool setRows(int rows);
    int Cols() const;
    bool setCols(int cols);
    int FixedRows() const;
    bool setFixedRows(int rows);
    int FixedCols() const;
    bool setFixedCols(int cols);

    // Texts; row 0 is the top row, fixed rows included.
    QString TextMatrix(int row, int col) const;
    // The same as UTF-8, for a pass that writes the cells out: where the grid keeps the text,
    // or in `scratch` when it must be converted; valid until the grid or `scratch` changes.
    QUtf8StringView TextUtf8(int row, int col, std::string& scratch) const;
    bool setTextMatrix(int row, int col, const QString& text);
    // Texts of a whole row from column 0; columns past the list become empty.
    bool setRowTexts(int row, const QStringList& texts);
    // The same from `count` UTF-8 texts, stored as they are: the bulk fill of a loader.
    bool setRowTexts(int row, const QUtf8StringView* texts, int count);
    QString Text() const;  // of the current cell
    bool setText(const QString& text);

    // Current cell. Moving it fires LeaveCell before and EnterCell after the move, whether
    // code or the user moves it; it does not scroll.
    int Row() const;
    bool setRow(int row);
    int Col() const;
    bool setCol(int col);

    // Looks of the current cell. A colour 0 means the grid's own colour (BackColor,
    // ForeColor or their fixed-cell forms), and reads back as 0 on a cell without one.
    int32_t CellBackColor() const;
    bool setCellBackColor(int32_t colour);
    int32_t CellForeColor() const;
    bool setCellForeColor(int32_t colour);
    bool CellFontBold() const;
    bool setCellFontBold(bool bold);
    double CellFontSize() const;
    bool setCellFontSize(double points);
    int CellAlignment() const;  // the column's when the cell has none
    bool setCellAlignment(int alignment);
    // Drawn at the cell's edge by CellPictureAlignment (default left, centred); the text
    // keeps its own alignment over the whole cell. A null pixmap removes it.
    QPixmap CellPicture() const;
    bool setCellPicture(const QPixmap& picture);
    int CellPictureAlignment() const;
    bool setCellPictureAlignment(int alignment);

    // The same looks of any cell, without moving the current cell.
    int32_t cellBackColor(int row, int col) const;
    bool setCellBackColor(int row, int col, int32_t colour);
    int32_t cellForeColor(int row, int col) const;
    bool setCellForeColor(int row, int col, int32_t colour);
    bool cellFontBold(int row, int col) const;
    bool setCellFontBold(int row, int col, bool bold);
    double cellFontSize(int row, int col) const;
    bool setCellFontSize(int row, int col, double points);
    int cellAlignment(int row, int col) const;
    bool setCellAlignment(int row, int col, int alignment);
    QPixmap cellPicture(int row, int col) const;
    bool setCellPicture(int row, int col, const QPixmap& picture);
    int cellPictureAlignment(int row, int col) const;
    bool setCellPictureAlignment(int row, int col, int alignment);
    // Every cell of `row` takes the looks of the same cell of `fromRow`: a loader writes the
    // looks of a row kind once and hands them on to the rows of that kind.
    bool setRowLooks(int row, int fromRow);

    // Columns and rows, twips.
    int ColWidth(int col) const;
    bool setColWidth(int col, int twips);
    int RowHeight(int row) const;
    bool setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    bool setColAlignment(int col, int alignment);

    int MergeCells() const;
    bool setMergeCells(int mode);
    bool MergeRow(int row) const;
    bool setMergeRow(int row, bool merge);

    // The first scrolling row and column shown. TopRow runs from FixedRows up to the row
    // that shows the last row at the bottom; a larger row shows the end of the grid.
    int TopRow() const;
    bool setTopRow(int row);
    int LeftCol() const;
    bool setLeftCol(int col);
    // Moves TopRow by n rows within its range; true when it moved.
    bool scrollByRows(int n);

    // Off: nothing is painted and no change reaches the views; on again: one repaint.
    bool Redraw() const;
    void setRedraw(bool on);
    void Refresh();

    // Empties the texts, pictures and looks of every cell; the shape stays.
    void Clear();
    // Inserts an empty row at index (0..Rows); rows from index on move down with their
    // looks and heights.
    bool insertRow(int index);
    // Inserts a row at index (at the end when -1) holding the tab-separated texts.
    bool AddItem(const QString& item, int index = -1);

    // The current cell's place and size, twips from the grid's top left corner.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // Any cell's rectangle in pixels, relative to the grid widget.
    QRect cellRect(int row, int col) const;

    // Grid colours (platform colour numbers).
    int32_t BackColor() const;
    void setBackColor(int32_t colour);
    int32_t BackColorFixed() const;
    void setBackColorFixed(int32_t colour);
    int32_t BackColorBkg() const;  // the area with no cells
    void setBackColorBkg(int32_t colour);
    int32_t ForeColor() const;
    void setForeColor(int32_t colour);
    int32_t ForeColorFixed() const;
    void setForeColorFixed(int32_t colour);
    int32_t GridColor() const;
    void setGridColor(int32_t colour);
    int32_t GridColorFixed() const;
    void setGridColorFixed(int32_t colour);

    // The grid font (also QWidget::setFont).
    QString FontName() const;
    void setFontName(const QString& name);
    double FontSize() const;
    void setFontSize(double points);

    class Impl;

signals:
    void Click();
    void DblClick();
    // Character code: Enter 13, Esc 27, Ctrl+letter 1..26 (Ctrl+C 3, Ctrl+V 22, Ctrl+Z
    // 26), otherwise the character's code. A handler may set it to 0.
    void KeyPress(int& keyAscii);
    // flex::KeyCode and flex::ShiftState; a handler may set keyCode to 0, which stops the
    // grid's own moving of the current cell by that key.
    void KeyDown(int& keyCode, int shift);
    // flex::Button, flex::ShiftState, position in twips inside the grid. A left press on a
    // scrolling cell makes it current before this fires.
    void MouseDown(int button, int shift, float x, float y);
    void LeaveCell();
    void EnterCell();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Impl> d;
};

} // namespace vendaro
