#pragma once
// The price list: the record file "baza/Data.vdb" shown in the price grid Flex1, one numbered
// line per shown row, with category and brand headings told apart by the colours of their
// name cell, and goods with their selling price and price with sales tax.
//
// The arithmetic and the record-to-line conversion need no window.
#include "platform/textnum.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;

namespace vendaro {

class FlexGrid;

namespace price {
// Columns of the price grid.
enum Column : int { ColPos, ColName, ColMark, ColWarranty, ColPrice, ColPriceNp, ColZakaz, ColKol,
                    ColCount };
// Category headings carry the colour number 1 itself (RGB(1, 0, 0)), brand headings palette
// colour 1 (dark blue); both are how every reader tells them apart.
inline constexpr int32_t kCategoryBack = 1;
inline constexpr int32_t kBrandBack = RGB(0, 0, 128);
inline constexpr int32_t kHeadingFore = RGB(255, 255, 255);
inline constexpr int32_t kPosBack = RGB(220, 220, 220);
inline constexpr int32_t kAbsentFore = RGB(150, 150, 150);
} // namespace price

// One file row while it is shown; all text.
struct PriceRecord {
    QString name, mark, warranty, base, price, priceNp;
};

enum class PriceKind { Category, Brand, InStock, Absent };

// By the mark, compared exactly: "m", "m1", "V"; anything else is absent goods.
PriceKind PriceKindOf(const QString& mark);

// Selling price and price with sales tax of a base, as whole numbers, in doubles and in the
// order the shop has always computed them (so 100 with markup 15 gives 118, not 119).
struct PricePair {
    double price = 0;
    double priceNp = 0;
};
PricePair PriceOf(double base, int markup, int tax);

// A whole number in plain decimal digits followed by " p.".
QString WholeMoneyText(double whole);
// The same written into `out`, reusing its storage.
void SetWholeMoneyText(QString& out, double whole);

// The two prices of a base price text (its leading number) as money text; both empty for a
// base that reads as 0 (empty, letters) or as no finite number.
void SetPriceTexts(const QString& base, int markup, int tax, QString& price, QString& priceNp);

// Columns 0 to 3 of a file row (missing cells read empty) with its two prices.
PriceRecord PriceRecordOf(const QStringList& cells, int markup, int tax);

struct PriceOptions {
    int markup = 0;
    int tax = 0;
    bool visNone = false;       // absent goods are shown
    bool visNoneColor = false;  // ... in grey
};

// How one file row is shown as a grid line.
struct PriceLine {
    PriceKind kind = PriceKind::Absent;
    QStringList texts;            // columns 0 to 5: number, name, mark, warranty, prices
    bool nameBold = false;        // column 1
    int32_t nameBack = 0;         // column 1; 0 keeps the grid's colour
    int32_t nameFore = 0;
    int32_t textFore = 0;         // columns 1 to 5 (the grey of absent goods)
};
// Fills `line` for file row `cells` as grid line `number`, reusing the storage of the line
// given (a load passes the same one for every row); false when the row is not shown.
bool PriceLineOf(const QStringList& cells, int32_t number, const PriceOptions& options,
                 PriceLine& line);

struct PriceState {
    // maxRow of the file in the current load, for its percentage.
    int32_t PriceMaxRow = 0;
    // Shown lines of the grid: rows 1 to PriceRows. 32 bits, so that a list of more than
    // 32,766 lines is counted whole.
    int32_t PriceRows = 0;
};
PriceState& PriceData();

// Writes one cell of a grid and makes it current; bold only when true, each colour only when
// not 0.
void SetGridCell(FlexGrid& grid, const QString& text, int32_t row, int32_t col, bool bold,
                 int32_t back, int32_t fore);
// The same on Flex1.
void SetPriceCell(const QString& text, int32_t row, int32_t col, bool bold, int32_t back,
                  int32_t fore);

// Puts the eight headings, widths, alignments and font on a price grid.
void SetUpPriceGrid(FlexGrid& grid);

// Loads the price list into `grid` and the category lists; returns the shown line count.
// Callers lock the window and show the wait window.
int32_t LoadPriceInto(FlexGrid* grid, const std::vector<QComboBox*>& categoryLists);
// Flex1, Combo1, Combo5 and Combo9; PriceRows; then the order view is rebuilt.
void LoadPrice();

} // namespace vendaro
