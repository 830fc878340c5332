#pragma once
// Price publications: the goods chosen for publication (the selection of the price grid),
// the printed price list "baza/temp/price.xls", the price tags "baza/temp/cennic.xls" and
// their grid FlexCennic.
//
// This is what the other subsystems read of the publications. The selection is one flag per
// price-grid row, kept beside the grid: the order column only shows it ("=" on rows that are
// not ordered), so an order mark and a selection never take each other's place.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vendaro {

class FlexGrid;
class Program;
class Main;

namespace selection {
inline const QString kMark = QStringLiteral("=");
// Modes of AutoSelect: 0 clears every row, 20 the range, 1 .. 8 the rules of the option
// buttons ("1 из 2", "1 из 3", "2 из 3", "Все", "Низкие цены", "Высокие цены",
// "По наличию", "Случайно").
inline constexpr int kClearAll = 0;
inline constexpr int kClearRange = 20;
} // namespace selection

struct SelectionState {
    // The chosen range of price-grid rows and the category row of the price-print tab; 0
    // while nothing is chosen (since start or the last price load).
    int32_t SelFirst = 0, SelLast = 0, SelCategory = 0;
    // One flag per price-grid row (index = row); rows past the end are not selected.
    std::vector<uint8_t> marks;
};
SelectionState& Selection();

// The selection flag of a price-grid row.
bool IsSelected(int32_t row);

// The rules over a plain list of rows, for a test or a benchmark without a window: row i of
// the lists is grid row i (index 0 the header). `marks` is grown to the rows as needed.
struct SelectionRows {
    const std::vector<QString>* price = nullptr;  // column 4
    const std::vector<QString>* stock = nullptr;  // column 2
};
// What a rule does to the flags; seed gives mode 8 its draws.
void ApplySelectionRule(std::vector<uint8_t>& marks, const SelectionRows& rows, int32_t priceRows,
                        int32_t first, int32_t last, int32_t category, int mode, uint32_t seed);

// The range procedures of the two tabs: a category (its brands into the brand list) or a
// brand of the category chosen in the tab's category list.
void SelectPrintCategory();
void SelectPrintMarka();
void SelectConstructorCategory();
void SelectConstructorMarka();
// The walks behind them over rows 1 .. priceRows of a price grid; the category walk returns
// the brand names of the category. The range goes into Selection(); `category` is set
// only when asked.
QStringList SelectCategoryRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                                bool setCategory);
void SelectMarkaRange(FlexGrid& grid, int32_t priceRows, const QString& category,
                      const QString& brand);

// Applies a rule (1 .. 8) or a clearing (0, 20) to the price grid and its flags. Modes 1 .. 8
// and 20 do nothing while no range is chosen.
void AutoSelect(int mode);
// Forgets the range and every flag: the price list was loaded again.
void ResetSelection();
// The order column shows "=" again where the row is selected and holds no other text.
void ShowSelectionMarks(FlexGrid& grid, int32_t first, int32_t last);

// ---- tab builders ----
void BuildPricePrintTab(Main& main);

// Fills the program's hooks for the publications and adds its tab builders.
void RegisterPublications(Program& program);

} // namespace vendaro
